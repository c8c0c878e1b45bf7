#pragma once

// A widget that is not a button but does something when clicked (a clickable card, a slip, a bar
// of a chart): assistive technology presents it as a button whose press does what the click does.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual void press() = 0;
};

#pragma once

// A widget that holds a whole number the user steps up and down within a range (a stepper):
// assistive technology presents it as one spin button whose value is the number.
class SteppedNumber {
public:
    virtual ~SteppedNumber() = default;
    virtual int number() const = 0;
    virtual int minimumNumber() const = 0;
    virtual int maximumNumber() const = 0;
    // The number the user asked for, kept within the range and reported as a step is.
    virtual void stepTo(int number) = 0;
};

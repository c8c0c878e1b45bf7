#pragma once

class QWidget;

// What Escape does in a box that holds an edit the person has not yet left it with. In an editor of
// the window it puts back what the box had when the person came to it, and says which value it
// kept. In a sheet it closes the sheet without acting, whatever its boxes hold, and puts nothing
// back: one Escape always closes a sheet.
namespace EscapeKey {

bool putsBackIn(const QWidget* box);

} // namespace EscapeKey

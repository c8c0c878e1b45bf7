#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace ButtonKeys {

// Whether a key pressed on a focused button presses it, as Space does: Return and Enter do too,
// but in a sheet, whose one primary button takes Return wherever the keyboard is.
bool presses(const QKeyEvent* event, const QWidget* button);

// Has the button take Return and Enter as presses() says, once for a key held down (as Space is):
// the keys that repeat while it is held press nothing more.
void follow(QAbstractButton* button);

} // namespace ButtonKeys

#pragma once

class QObject;
class QWidget;

// The control the last press came from, however it came: the one a key was pressed on (where the
// keyboard was), the one the pointer went down or was let go on, or one pressed through assistive
// technology. A window that opens on a press asks it for its opener, which the keyboard goes back to
// as the window closes.
namespace LastPressed {

// Notes a press of `pressed`: a control, a menu, or an item of a shown menu, which counts as its menu.
// The program's watch of the presses notes each key and click; assistive technology notes a control or
// an item of a menu it presses, just before it acts.
void note(QObject* pressed);

// The control the last press came from; a press in a menu came from the control the menu opened from.
// Null when that has gone or is not known.
QWidget* control();

} // namespace LastPressed

#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

// The one place that decides, for every control of the program, which press acts (what a press is:
// Press): one filter of the whole program, which sees each key and pointer event where it lands, before
// the control does. It judges a key by its burst (KeyBursts), presses a button that takes Return or
// asks first, holds a menu's press to the item it went down on, and stops a press that would act on
// a value a field refuses (Refusals); and it tells the keeper of keys of each window that shows, which
// the keys typed meanwhile are kept for (KeyHold). A press goes one way: the watch judges it once, asks
// Refusals whether it is stopped, and each asks Press what the event is; neither calls back.
namespace PressWatch {

// Watches the keys, the pointer and the windows of the whole program from now on. Once is enough; the window asks
// for it as it is made, and so does what needs it without one (a field that refuses text).
void watch();

// Has Return and Enter press the button where it has the keyboard, as Space does, once for a key
// held down; in a dialog they press the dialog's default button instead.
void takeReturn(QAbstractButton* button);
// Has a press key that presses the button ask first: the button is pressed only when `confirmed`,
// asked as the key presses it, says yes. A click, or a press through assistive technology, presses it
// at once.
void askFirst(QAbstractButton* button, std::function<bool()> confirmed);
// The same for an item of a menu chosen with a press key: the menus close, then it is asked.
void askFirst(QAction* item, std::function<bool()> confirmed);

// The control the last press came from, however it came: the one a key was pressed on (where the
// keyboard was), the one the pointer went down or was let go on, or one pressed through assistive
// technology. A press in a menu came from the control the menu opened from. Null when that has gone
// or is not known. A window that opens on a press asks it for its opener.
QWidget* lastPressed();
// Notes a press that no key or pointer brings: a control or an item of a menu pressed through
// assistive technology, just before it acts.
void pressedThrough(QObject* control);

} // namespace PressWatch

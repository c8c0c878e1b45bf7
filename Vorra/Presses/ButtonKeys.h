#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QObject;
class QShortcutEvent;
class QWidget;

// What a key presses in place of a control's own handling of it: a button that takes Return or asks
// first, a menu's item that asks first, a button's own shortcut as it goes down, and a press stopped
// for a field that refuses its text (Refusals) on a button, in a menu, or for a dialog's default button.
namespace ButtonKeys {

// Has Return and Enter press the button where it has the keyboard, as Space does, once for a key
// held down; in a dialog they press the dialog's default button instead.
void takeReturn(QAbstractButton* button);
// Has a press key that presses the button ask first: the button is pressed only when `confirmed`,
// asked as the key presses it, says yes. A click, or a press through assistive technology, presses it
// at once.
void askFirst(QAbstractButton* button, std::function<bool()> confirmed);
// The same for an item of a menu chosen with a press key: the menus close, then it is asked.
void askFirst(QAction* item, std::function<bool()> confirmed);

// What the program's watch of the presses asks of a key event that passed its burst, offered to
// `receiver`: whether it is taken here, stopped or pressing. Only a menu, a button or a dialog takes a
// key here: a press key going down afresh on a button or in a menu, stopped for a field that refuses
// its text; a button that asks first, a menu's item that does, a button that takes Return; or Return
// in a dialog whose field refuses its text, for its default button.
bool pressHere(const QKeyEvent* event, QWidget* receiver);
// Whether a button's own shortcut, delivered to `watched`, pressed it: as the key goes down, as
// Return does, where Qt would press it a tenth of a second later, letting the keys typed meanwhile
// go to what had the keyboard before the window the button opens.
bool pressedByShortcut(QObject* watched, const QShortcutEvent* event);

} // namespace ButtonKeys

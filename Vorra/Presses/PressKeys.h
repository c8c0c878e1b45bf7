#pragma once

class QKeyEvent;
class QObject;
class QWidget;

// The press keys, and when each presses, for every control that acts: a button, a button drawn in a
// list's row, a card, a link, a slip, a menu's item. This is the one place that says it.
//
// A press key presses the control that has the keyboard once: Return, Enter and Select as they go
// down, Space as it comes up after going down on that control, as Qt's own buttons take it; in an
// open menu each chooses the item as it goes down, as menus do. Return and Enter also press a
// dialog's default button from wherever the keyboard is in it (a sheet's primary button). A key acts
// once for the burst it belongs to (KeyBursts): its repeats while it is held, and the same key
// pressed again before a person would mean it again, press nothing, wherever they land: not the
// button the keyboard goes back to as a sheet closes, nor the sheet, question or chooser that the
// first press opened. Where a refused press key lands hears of it (RefusedKey).
//
// The program's one filter (PressWatch) decides this for every control; each control's own handling
// of its keys relies on it and asks byKey() of them.
namespace Press {

// Whether the key is a press key: Space, Return, Enter or Select, whatever the modifiers.
bool isPressKey(int key);
// Whether the key event, going down or coming up, is a press key's with no modifier but the
// keypad's: one that a control that presses takes for itself, so that nothing else does.
bool isPlainPressKey(const QKeyEvent* event);
// Whether the key is Return or Enter, the keys that end what is typed in a box and press a
// window's default button.
bool isReturnKey(int key);
// Return or Enter with no modifier but the keypad's: a press of the window's default button.
bool isDefaultKey(const QKeyEvent* event);
// Whether the key event is the moment a press key presses `control`, which has the keyboard (not a
// widget inside it that let the key pass): Return, Enter or Select going down afresh, or Space let
// go, not a repeat, after it went down afresh on the same control. A control that takes the press
// keys asks it of each of their events, down and up.
bool byKey(const QKeyEvent* event, const QObject* control);
// Whether the key, pressed where `focus` has the keyboard, does something there rather than type
// or move: a press key, Escape, Delete or Backspace, unless the widget takes it as text (Space in a
// box, Return in a box of several lines, Delete and Backspace wherever text is typed).
bool acts(const QKeyEvent* event, const QWidget* focus);

} // namespace Press

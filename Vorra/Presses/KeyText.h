#pragma once

#include <QString>

class QKeyEvent;

// What a key brings to the control that has the keyboard, read one way for a text box and a date
// alike: the text it types, if any; else it only changes what another key means (a modifier), or it
// is bound as a shortcut of the window, which acts there before the control hears the key, or it is
// a key of no text (Return, an arrow, a media key, or one the desktop hands on with no code Qt
// knows, as it hands on a key of U+FEFF), whose meaning is the control's own.
namespace KeyText {

// Whether the key only changes what another key or a click means (Shift, Ctrl, Alt, a lock).
bool isModifier(int key);
// Whether the key is held with Ctrl or Meta: a command (Cut, Undo, a word deleted), whatever text
// the keyboard gives it.
bool isCommand(const QKeyEvent& key);
// The text the key types: none for a command, or for a key whose text is the control of a key of its
// own (Return, Tab, Backspace, Escape, Delete: those below U+0080). A control of the range above,
// which no key of its own brings, is brought as text, of what no one sees.
QString of(const QKeyEvent& key);
// Whether a shortcut that acts now is bound to the key with the modifiers held: one of the window
// the keyboard is in, or of the whole program, enabled, as Qt matches the key when it comes.
bool isBoundShortcut(const QKeyEvent& key);

} // namespace KeyText

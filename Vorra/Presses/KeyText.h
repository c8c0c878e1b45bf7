#pragma once

#include <QString>

class QKeyEvent;

// What a key brings to the control that has the keyboard, read one way for a text box and a date
// alike: the text it types, if any; else it only changes what another key means (a modifier), or it
// is a key by its code (Return, Tab, Escape, an arrow, a function key), or it brings nothing at all
// (a key whose character the desktop could not hand on, as a key of U+FEFF comes: no text, and no
// code of its own).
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
// Whether the key is one by its code, a key of its own (Return, Tab, Escape, an arrow, a function
// key), not a character, a modifier, or a key of no code Qt knows.
bool isOwnKey(int key);

} // namespace KeyText

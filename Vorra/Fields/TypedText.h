#pragma once

#include "BroughtText.h"

#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// The text a key or an input method brings into a box as it is typed, and whether it adds anything
// a person can see there: a key or a text that brings only what no one sees changes nothing, a
// selection it would type over included.
namespace TypedText {

// Whether a key is a command (Cut, Undo, a word deleted): held with Ctrl or Meta, whatever text the
// keyboard gives it.
bool isCommand(const QKeyEvent& key);
// The text a key types: none for a command, or for a key whose text is a control (Return, Tab,
// Backspace, Escape).
QString ofKey(const QKeyEvent& key);
// The text an input method commits outright, replacing nothing, with no composition going on before
// it (`composing`) or after it; none for any other event. One that ends a composition is no such
// text: it still ends it.
QString committed(const QInputMethodEvent& event, bool composing);
// Whether `typed`, typed over the box's selection or where its caret is, adds nothing a person can
// see to a box of the kind (where a joiner typed last waits for the letter after it).
bool addsNothingSeen(const QLineEdit& box, const QString& typed, BroughtText::Kind kind);

} // namespace TypedText

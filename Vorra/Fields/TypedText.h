#pragma once

#include "BroughtText.h"

#include <QString>

class QInputMethodEvent;
class QLineEdit;

// The text an input method brings into a box as it is typed (a key's is KeyText's), and whether a
// text typed adds anything a person can see there: a key or a text that brings only what no one
// sees changes nothing, a selection it would type over included.
namespace TypedText {

// The text an input method commits outright, replacing nothing, with no composition going on before
// it (`composing`) or after it; none for any other event. One that ends a composition is no such
// text: it still ends it.
QString committed(const QInputMethodEvent& event, bool composing);
// Whether `typed`, typed over the box's selection or where its caret is, adds nothing a person can
// see to a box of the kind (where a joiner typed last waits for the letter after it).
bool addsNothingSeen(const QLineEdit& box, const QString& typed, BroughtText::Kind kind);

} // namespace TypedText

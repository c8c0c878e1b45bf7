#pragma once

#include <QEvent>

// A field may hold the keys typed into it and write what they make only when the typing ends (the
// date field, whose keys make a day only together): when the person leaves the field, presses
// Return or closes its window. Before the program acts on the books with none of those (a quit by
// a signal, the end of the event loop), it ends the typing here, so that what was typed is in them.
namespace TypingEnd {

// The event a field holding typed keys takes as the end of the typing.
QEvent::Type eventType();

// Ends the typing in the field that has the keyboard, if it holds any.
void now();

} // namespace TypingEnd

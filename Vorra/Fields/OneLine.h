#pragma once

#include <QString>
#include <QStringView>

#include "Support/UnseenText.h"

// What a box of one line keeps of a text, however it comes in (typed, pasted, dropped, set by a
// screen reader): one line of what a person can see. Each run of line breaks or tabs becomes a
// space (none beside a blank or at either end of the text), so that «Kavya⏎Shetty» is «Kavya
// Shetty» and a number pasted with a line break after it reads as the number; and the characters
// no one sees (UnseenText: controls, format characters, default-ignorables) go, save, in a text, the
// joiners and variation selectors that change how a name is drawn (a value, such as a number or a
// date, keeps none), so that what the box shows is all its caller gets. The books read every text
// of one line by the same rule (UnseenText::asOneLine).
namespace OneLine {

// Whether the text is one line of what can be seen already.
bool holds(QStringView text);
// The text as one line, of the kind of text the box keeps. `caret` moves with the text before it;
// where the text is being typed, a joiner right before the caret waits for the letter typed next.
QString of(QStringView text, int* caret = nullptr, UnseenText::Kind kind = UnseenText::Kind::text, bool typing = true);
// A text brought whole into a box of one value (pasted, dropped, the middle button's): one line of
// a value, without the blanks around it.
QString asOneValue(QStringView text);

} // namespace OneLine

#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

#include "Support/UnseenText.h"

#include <functional>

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
// The text as one line, of the kind of text the box keeps. `caret` moves with the text before it.
QString of(QStringView text, int* caret = nullptr, UnseenText::Kind kind = UnseenText::Kind::text);
// A text brought whole into a box of one value (pasted, dropped, the middle button's): one line of
// a value, without the blanks around it.
QString asOneValue(QStringView text);

// Keeps a line edit to one line of what can be seen: every change of its text, by whatever way it
// comes, is made one line before anyone reads it; but the text the program shows (`showing` says
// when) stays as it is. `kind` says what kind of text the box keeps.
class Validator : public QValidator {
public:
    Validator(QObject* parent, std::function<bool()> showing, std::function<UnseenText::Kind()> kind);
    State validate(QString& input, int& caret) const override;

private:
    std::function<bool()> m_showing;
    std::function<UnseenText::Kind()> m_kind;
};

} // namespace OneLine

/*
 * Hands each text to UnseenText::asOneLine, to test, convert or trim it.
 */
#include "OneLine.h"

#include "Support/UnseenText.h"

namespace OneLine {

bool holds(QStringView text)
{
    const QString whole = text.toString();
    // Compares addresses, not characters: true only where the result shares the buffer of whole.
    return UnseenText::asOneLine(whole).constData() == whole.constData();
}

QString of(QStringView text, int* caret, UnseenText::Kind kind, bool typing)
{
    return UnseenText::asOneLine(text.toString(), kind, caret, typing);
}

QString asOneValue(QStringView text)
{
    return of(text, nullptr, UnseenText::Kind::code).trimmed();
}

} // namespace OneLine

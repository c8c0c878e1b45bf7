#include "StatementText.h"

#include "Support/Graphemes.h"
#include "Support/TextTrim.h"

namespace StatementText {

QStringView trimSpacesAndTabs(QStringView text)
{
    return trimmedWhere(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

qsizetype characterCount(QStringView text)
{
    return Graphemes::count(text);
}

QStringView firstCharacters(QStringView text, qsizetype count)
{
    return Graphemes::first(text, count);
}

QStringView firstCharacter(QStringView text)
{
    return firstCharacters(text, 1);
}

} // namespace StatementText

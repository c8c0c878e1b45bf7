#include "StatementText.h"

#include "Support/Graphemes.h"

namespace StatementText {

QStringView trimSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(start, end - start);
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

#include "StatementText.h"

#include <QTextBoundaryFinder>

namespace StatementText {

namespace {

bool isASCII(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The end of the first `count` user-perceived characters, and how many there were.
std::pair<qsizetype, qsizetype> graphemeEnd(QStringView text, qsizetype count)
{
    // Carriage return and line feed are one character; every other ASCII character stands alone.
    if (isASCII(text)) {
        qsizetype seen = 0;
        qsizetype at = 0;
        while (at < text.size() && seen < count) {
            at += (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ? 2 : 1;
            ++seen;
        }
        return { at, seen };
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || next <= end)
            break;
        end = next;
        ++seen;
    }
    return { end, seen };
}

} // namespace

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
    return graphemeEnd(text, std::numeric_limits<qsizetype>::max()).second;
}

QStringView firstCharacters(QStringView text, qsizetype count)
{
    return text.first(graphemeEnd(text, count).first);
}

QStringView firstCharacter(QStringView text)
{
    return firstCharacters(text, 1);
}

} // namespace StatementText

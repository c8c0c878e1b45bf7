#include "Graphemes.h"

#include <QTextBoundaryFinder>
#include <limits>
#include <utility>

namespace Graphemes {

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

qsizetype count(QStringView text)
{
    return graphemeEnd(text, std::numeric_limits<qsizetype>::max()).second;
}

QStringView first(QStringView text, qsizetype count)
{
    return text.first(graphemeEnd(text, count).first);
}

} // namespace Graphemes

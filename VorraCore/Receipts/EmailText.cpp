#include "EmailReceipt.h"

#include "Support/HexDigit.h"

#include <QStringList>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

// The HTML passes below are hand-written scans rather than regular expressions: each moves only
// forward through the text (every search resumes where the previous one stopped), so a hostile
// body of unclosed tags costs one pass instead of one pass from every "<". They give the same
// text as the expressions named at each step, with "\s" meaning [\t\n\f\r\p{Z}], "\d" any decimal
// digit and letters matched caselessly by Unicode case folding.

namespace {

// Whether `word` (lower-case ASCII) stands at `at`, compared caselessly.
bool wordAt(QStringView text, qsizetype at, QStringView word)
{
    if (at < 0 || at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (text[at + i].toCaseFolded() != word[i])
            return false;
    }
    return true;
}

bool isSpace(QChar c)
{
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
    }
}

// The length of the decimal digit at `at` (1, or 2 for one outside the basic plane), else 0.
qsizetype digitAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isDigit(QChar::surrogateToUcs4(text[at], text[at + 1])) ? 2 : 0;
    return text[at].isDigit() ? 1 : 0;
}

// The first place at or after `from` of a caseless word, remembered: callers ask with `from`
// never decreasing, so the text is searched once in all.
class ForwardFinder {
public:
    ForwardFinder(QStringView text, QStringView word)
        : m_text(text)
        , m_word(word)
    {
    }
    qsizetype from(qsizetype start)
    {
        if (m_found == -1 || m_found >= start)
            return m_found;
        const QChar first = m_word.front();
        for (qsizetype at = m_text.indexOf(first, start); at >= 0; at = m_text.indexOf(first, at + 1)) {
            if (wordAt(m_text, at, m_word))
                return m_found = at;
        }
        return m_found = -1;
    }

private:
    QStringView m_text;
    QStringView m_word;
    qsizetype m_found = -2; // -1: none is left; -2: not searched yet
};

// (?is)<(script|style)[^>]*>.*?</\1>  →  " "
QString withoutScripts(QStringView text)
{
    const QStringView words[] = { u"script", u"style" };
    ForwardFinder closings[] = { { text, u"</script>" }, { text, u"</style>" } };
    ForwardFinder tagEnds(text, u">");
    QString result;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<', 0); open >= 0; open = text.indexOf(u'<', open + 1)) {
        const int kind = wordAt(text, open + 1, words[0]) ? 0 : wordAt(text, open + 1, words[1]) ? 1 : -1;
        if (kind < 0)
            continue;
        const qsizetype tagEnd = tagEnds.from(open + 1 + words[kind].size());
        if (tagEnd < 0)
            break; // no ">" is left: no later element can match either
        const qsizetype closing = closings[kind].from(tagEnd + 1);
        if (closing < 0)
            continue; // this kind has no closing tag left; the finder answers at once from now on
        result += text.sliced(copied, open - copied);
        result += u' ';
        copied = closing + words[kind].size() + 3;
        open = copied - 1;
    }
    result += text.sliced(copied);
    return result;
}

// Where a line-breaking tag that starts at `open` ends (just past its ">"), or -1.
// (?i)<br\s*/?>|</(p|div|tr|li|h\d)>
qsizetype lineBreakTagEnd(QStringView text, qsizetype open)
{
    if (wordAt(text, open + 1, u"br")) {
        qsizetype at = open + 3;
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] == u'/')
            ++at;
        return at < text.size() && text[at] == u'>' ? at + 1 : -1;
    }
    if (!wordAt(text, open + 1, u"/"))
        return -1;
    for (const QStringView closing : { u"p>", u"div>", u"tr>", u"li>" }) {
        if (wordAt(text, open + 2, closing))
            return open + 2 + closing.size();
    }
    if (wordAt(text, open + 2, u"h")) {
        const qsizetype digit = digitAt(text, open + 3);
        if (digit > 0 && wordAt(text, open + 3 + digit, u">"))
            return open + 4 + digit;
    }
    return -1;
}

QString withLineBreaks(QStringView text)
{
    QString result;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<', 0); open >= 0; open = text.indexOf(u'<', open + 1)) {
        const qsizetype end = lineBreakTagEnd(text, open);
        if (end < 0)
            continue;
        result += text.sliced(copied, open - copied);
        result += u'\n';
        copied = end;
        open = end - 1;
    }
    result += text.sliced(copied);
    return result;
}

// <[^>]+>  →  " "
QString withoutTags(QStringView text)
{
    QString result;
    qsizetype copied = 0;
    qsizetype open = text.indexOf(u'<', 0);
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break; // no ">" is left for this or any later "<"
        if (close == open + 1) { // "<>" is no tag; the search goes on from the ">"
            open = text.indexOf(u'<', close + 1);
            continue;
        }
        result += text.sliced(copied, open - copied);
        result += u' ';
        copied = close + 1;
        open = text.indexOf(u'<', copied);
    }
    result += text.sliced(copied);
    return result;
}

} // namespace

QByteArray EmailReceipt::quotedPrintableBytes(QByteArrayView encoded)
{
    const QByteArray joined = encoded.toByteArray().replace("=\n", "");
    QByteArray decoded;
    decoded.reserve(joined.size());
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (joined[i] == '=' && i + 2 < joined.size()) {
            const int high = hexDigitValue(joined[i + 1]);
            const int low = hexDigitValue(joined[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += joined[i];
    }
    return decoded;
}

QString EmailReceipt::quotedPrintable(const QString& text)
{
    return QString::fromUtf8(quotedPrintableBytes(text.toUtf8()));
}

QString EmailReceipt::stripHTML(const QString& html)
{
    const QString text = decodeHTMLEntities(withoutTags(withLineBreaks(withoutScripts(html))));

    QStringList lines;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        qsizetype start = 0;
        qsizetype end = line.size();
        while (start < end && (line[start] == u' ' || line[start] == u'\t'))
            ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        if (end > start)
            lines.append(line.sliced(start, end - start).toString());
    }
    return lines.join(u'\n');
}

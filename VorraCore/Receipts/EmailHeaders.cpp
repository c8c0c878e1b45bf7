#include "EmailReceipt.h"

#include "Support/TextTrim.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Continued parameters number their segments; more than three digits is no real header.
constexpr qsizetype kLongestSegmentNumber = 3;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    return trimmedWhere(text, isBlank);
}

// The first letter of every word (words parted by white space) upper-case, the rest lower-case.
QString capitalised(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const char32_t c : text.toUcs4()) {
        const bool space = QChar::isSpace(c);
        const char32_t cased = space ? c : wordStart ? QChar::toTitleCase(c) : QChar::toLower(c);
        const auto units = QChar::fromUcs4(cased);
        result.append(QStringView(units.begin(), units.end()));
        wordStart = space;
    }
    return result;
}

} // namespace

QHash<QString, QString> EmailReceipt::headers(const QString& block)
{
    QHash<QString, QString> map;
    std::optional<QString> last;
    for (const QStringView line : QStringView(block).split(u'\n')) {
        if (last && !line.isEmpty() && isBlank(line.front())) {
            QString& value = map[*last];
            value += u' ';
            value += trimmedBlanks(line);
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = trimmedBlanks(line.first(colon).toString().toLower()).toString();
        map.insert(name, trimmedBlanks(line.sliced(colon + 1)).toString());
        last = name;
    }
    return map;
}

std::optional<QString> EmailReceipt::parameter(const QString& headerValue, QStringView name, ParameterForm form)
{
    // The name, an optional "*", "=", an optional quote, a run without quotes or semicolons and an
    // optional closing quote; the first place where all of it is found counts. The run stops at
    // the first quote or semicolon, so a failed place costs nothing and the search stays linear.
    const QStringView text(headerValue);
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        qsizetype equals = at + name.size();
        if (equals < text.size() && text[equals] == u'*' && form == ParameterForm::any)
            ++equals;
        if (equals >= text.size() || text[equals] != u'=')
            continue;
        qsizetype runStart = equals + 1;
        if (runStart < text.size() && text[runStart] == u'"')
            ++runStart;
        qsizetype runEnd = runStart;
        while (runEnd < text.size() && text[runEnd] != u'"' && text[runEnd] != u';')
            ++runEnd;
        if (runEnd == runStart)
            continue;
        if (runEnd < text.size() && text[runEnd] == u'"')
            ++runEnd;
        const QStringView value = text.sliced(equals + 1, runEnd - equals - 1);
        return trimmedWhere(value, [](QChar c) { return c == u' ' || c == u'"'; }).toString();
    }
    return std::nullopt;
}

std::optional<QString> EmailReceipt::extendedParameter(const QString& headerValue, QStringView name)
{
    struct Segment {
        bool encoded = false; // percent-encoded, the first one led by charset'language'
        QStringView value;
    };
    QHash<int, Segment> segments;
    std::optional<Segment> whole; // the one-piece form
    const QStringView text(headerValue);
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        // The name starts a parameter: it stands first or after a semicolon and blanks.
        qsizetype before = at;
        while (before > 0 && isBlank(text[before - 1]))
            --before;
        if (before > 0 && text[before - 1] != u';')
            continue;
        qsizetype i = at + name.size();
        if (i >= text.size() || text[i] != u'*')
            continue;
        const qsizetype digits = ++i;
        while (i < text.size() && i - digits < kLongestSegmentNumber && isDigit(text[i]))
            ++i;
        if (i < text.size() && isDigit(text[i]))
            continue;
        // No number: the one-piece form «name*=», always percent-encoded.
        const int index = i == digits ? -1 : text.sliced(digits, i - digits).toInt();
        const bool encoded = index < 0 || (i < text.size() && text[i] == u'*');
        if (index >= 0 && encoded)
            ++i;
        if (i >= text.size() || text[i] != u'=')
            continue;
        ++i;
        QStringView value;
        if (i < text.size() && text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            value = text.sliced(i + 1, (close < 0 ? text.size() : close) - i - 1);
        } else {
            qsizetype end = i;
            while (end < text.size() && text[end] != u';' && !isBlank(text[end]))
                ++end;
            value = text.sliced(i, end - i);
        }
        if (index < 0) {
            if (!whole)
                whole = Segment { true, value };
        } else if (!segments.contains(index)) {
            segments.insert(index, { encoded, value });
        }
    }
    // Pieces, when a sender gives both forms; else the one piece stands as piece 0.
    if (!segments.contains(0) && whole)
        segments.insert(0, *whole);

    QByteArray bytes;
    QStringView charset;
    for (int index = 0; segments.contains(index); ++index) {
        const Segment& segment = segments[index];
        QStringView value = segment.value;
        if (!segment.encoded) {
            bytes += value.toUtf8();
            continue;
        }
        if (index == 0) {
            const qsizetype first = value.indexOf(u'\'');
            const qsizetype second = first < 0 ? -1 : value.indexOf(u'\'', first + 1);
            if (second >= 0) {
                charset = value.first(first);
                value = value.sliced(second + 1);
            }
        }
        bytes += QByteArray::fromPercentEncoding(value.toUtf8());
    }
    const QString decoded = textInCharset(bytes, charset).trimmed();
    if (decoded.isEmpty())
        return std::nullopt;
    return decoded;
}

bool EmailReceipt::beginsWithHeaders(QByteArrayView data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const auto lineAt = [&data](qsizetype start) {
        const qsizetype end = data.indexOf('\n', start);
        return data.sliced(start, (end < 0 ? data.size() : end) - start);
    };
    QByteArrayView line = lineAt(0);
    // An emlx file begins with its byte count, a copy taken from a mailbox file with a "From " line.
    const QByteArrayView count = line.endsWith('\r') ? line.chopped(1) : line;
    const bool byteCount
        = !count.isEmpty() && std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
    if ((byteCount || line.startsWith("From ")) && line.size() < data.size())
        line = lineAt(line.size() + 1);
    // A header field: a name of visible ASCII characters other than the colon, then the colon.
    qsizetype i = 0;
    while (i < line.size() && line[i] > ' ' && line[i] < '\x7F' && line[i] != ':')
        ++i;
    if (i == 0)
        return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i < line.size() && line[i] == ':';
}

QString EmailReceipt::decodeHeader(const QString& text)
{
    if (!text.contains(u"=?"_s))
        return text;
    // Each attempt runs only up to the next "?", so hostile text cannot make the search rescan.
    static const QRegularExpression encodedWord(uR"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"_s);
    QString result;
    qsizetype copied = 0;
    for (auto it = encodedWord.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // White space between two encoded words (a folded line's break included) only parts them
        // in the header: the words join without it, as RFC 2047 says.
        const QStringView between = QStringView(text).sliced(copied, match.capturedStart() - copied);
        const bool joined = copied > 0 && !between.isEmpty()
            && std::all_of(between.begin(), between.end(),
                [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
        if (!joined)
            result += between;
        const QString encoded = match.captured(3);
        QByteArray bytes;
        if (match.capturedView(2).compare(u"B", Qt::CaseInsensitive) == 0) {
            const auto decoded
                = QByteArray::fromBase64Encoding(encoded.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                bytes = *decoded;
        } else {
            bytes = quotedPrintableBytes(QString(encoded).replace(u'_', u' ').toUtf8());
        }
        result += textInCharset(bytes, match.capturedView(1));
        copied = match.capturedEnd();
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QString EmailReceipt::senderName(const QString& from)
{
    if (const qsizetype angle = from.indexOf(u'<'); angle >= 0) {
        const QStringView name
            = trimmedWhere(QStringView(from).first(angle), [](QChar c) { return c == u' ' || c == u'"'; });
        if (!name.isEmpty())
            return name.toString();
    }
    const QStringView address
        = trimmedWhere(QStringView(from), [](QChar c) { return c == u' ' || c == u'<' || c == u'>'; });
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return address.toString();
    const QList<QStringView> labels = address.sliced(at + 1).split(u'.', Qt::SkipEmptyParts);
    return labels.isEmpty() ? QString() : capitalised(labels.first().toString());
}

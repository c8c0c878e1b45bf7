#include "EmailReceipt.h"

#include "Support/TextTrim.h"

#include <QRegularExpression>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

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

std::optional<QString> EmailReceipt::parameter(const QString& headerValue, QStringView name)
{
    // The name, an optional "*", "=", an optional quote, a run without quotes or semicolons and an
    // optional closing quote; the first place where all of it is found counts. The run stops at
    // the first quote or semicolon, so a failed place costs nothing and the search stays linear.
    const QStringView text(headerValue);
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        qsizetype equals = at + name.size();
        if (equals < text.size() && text[equals] == u'*')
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
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        const QString encoded = match.captured(3);
        if (match.capturedView(2).compare(u"B", Qt::CaseInsensitive) == 0) {
            const auto bytes
                = QByteArray::fromBase64Encoding(encoded.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
            if (bytes)
                result += QString::fromUtf8(*bytes);
        } else {
            result += quotedPrintable(QString(encoded).replace(u'_', u' '));
        }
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

/*
 * Strips currency marks from both ends of a text, leaving the part to be read as a number. Each
 * pass tries the rupee marks first and then the currency's own code and symbol, at the start and
 * then at the end, until a pass drops nothing. The result is a view into the caller's characters,
 * so it must not outlive them.
 */
#include "CurrencyMarks.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace CurrencyMarks {

namespace {

// Whether the text starts with the mark, set apart from the letters after it.
bool startsWithMark(QStringView text, QStringView mark)
{
    if (mark.isEmpty() || !text.startsWith(mark, Qt::CaseInsensitive))
        return false;
    return !mark.back().isLetter() || text.size() == mark.size() || !text[mark.size()].isLetter();
}

// Whether the text ends with the mark, set apart from the letters before it.
bool endsWithMark(QStringView text, QStringView mark)
{
    if (mark.isEmpty() || !text.endsWith(mark, Qt::CaseInsensitive))
        return false;
    // Minus one when the text is nothing but the mark, which then counts.
    const qsizetype before = text.size() - mark.size() - 1;
    return !mark.front().isLetter() || before < 0 || !text[before].isLetter();
}

} // namespace

const QStringList& rupee()
{
    // «Rs.» has to stand before «Rs», as the first match wins: the other way round, «Rs. 500»
    // would be left as «. 500».
    static const QStringList marks = { u"Rs."_s, u"INR"_s, u"Rs"_s, u"\u20B9"_s };
    return marks;
}

QString rupeePattern()
{
    QStringList escaped;
    // Unescaped, the point of «Rs.» would match any character.
    for (const QString& mark : rupee())
        escaped.append(QRegularExpression::escape(mark));
    return escaped.join(u'|');
}

QStringView withoutMarks(QStringView text, const Currency& currency)
{
    const std::array<QStringView, 2> own = { currency.code, currency.symbol };
    const auto markAt = [&](const auto& matches) -> qsizetype {
        for (const QString& mark : rupee()) {
            if (matches(mark))
                return mark.size();
        }
        qsizetype longest = 0;
        for (const QStringView mark : own) {
            if (mark.size() > longest && matches(mark))
                longest = mark.size();
        }
        return longest;
    };
    text = text.trimmed();
    // Marks can stack: «INR Rs. 500» loses «INR» in the first pass and «Rs.» in the second; the
    // third finds none and ends the loop.
    for (bool dropped = true; dropped;) {
        dropped = false;
        if (const qsizetype size = markAt([text](QStringView mark) { return startsWithMark(text, mark); })) {
            text = text.mid(size).trimmed();
            dropped = true;
        }
        if (const qsizetype size = markAt([text](QStringView mark) { return endsWithMark(text, mark); })) {
            text = text.first(text.size() - size).trimmed();
            dropped = true;
        }
    }
    return text;
}

} // namespace CurrencyMarks

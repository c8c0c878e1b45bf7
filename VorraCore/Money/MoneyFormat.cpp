#include "MoneyFormat.h"
#include "Magnitude.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace MoneyFormat {

namespace {

quint64 powerOfTen(qint64 exponent)
{
    quint64 result = 1;
    for (qint64 i = 0; i < exponent && i < 19; ++i)
        result *= 10;
    return result;
}

// Writes whole units backwards ending at `end`, grouped with ",": the last three digits, then groups
// of `laterGroup` before them. Returns where the text starts.
char16_t* writeGrouped(char16_t* end, quint64 whole, int laterGroup)
{
    int inGroup = 0;
    int groupSize = 3;
    do {
        if (inGroup == groupSize) {
            *--end = u',';
            inGroup = 0;
            groupSize = laterGroup;
        }
        *--end = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++inGroup;
    } while (whole > 0);
    return end;
}

// A symbol of two or more characters that are all letters (AED, CHF, Rs) is followed by a space.
bool spacedSymbol(const QString& symbol)
{
    if (symbol.size() < 2)
        return false;
    if (QtPrivate::isAscii(symbol)) {
        return std::all_of(symbol.cbegin(), symbol.cend(),
            [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, symbol);
    int characters = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!QChar::isLetter(QStringView(symbol).mid(start, end - start).toUcs4().value(0)))
            return false;
        ++characters;
        start = end;
    }
    return characters >= 2;
}

// Room for a decimal text: 20 digits, 18 decimals, the point and the sign fit.
constexpr qsizetype kDecimalRoom = 48;

// A signed value with `places` (0 to 18) implied decimals written backwards into the end of a
// buffer, so that an amount costs at most one allocation: files hold a great many of them. With
// `trimmed`, trailing zeros of the fraction are removed, and the point too when nothing follows it.
QStringView decimalText(char16_t (&buffer)[kDecimalRoom], qint64 value, qint64 places, bool trimmed)
{
    qsizetype at = kDecimalRoom;
    quint64 rest = magnitude(value);
    bool significant = !trimmed;
    for (qint64 i = 0; i < places; ++i) {
        const auto digit = char16_t(rest % 10);
        rest /= 10;
        significant = significant || digit != 0;
        if (significant)
            buffer[--at] = char16_t(u'0' + digit);
    }
    if (at < kDecimalRoom)
        buffer[--at] = u'.';
    do {
        buffer[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        buffer[--at] = u'-';
    return QStringView(buffer + at, kDecimalRoom - at);
}

QString decimalText(qint64 value, qint64 places, bool trimmed)
{
    char16_t buffer[kDecimalRoom];
    return decimalText(buffer, value, places, trimmed).toString();
}

QString shortDecimal(qint64 value, qint64 places)
{
    return decimalText(value, places, true);
}

} // namespace

QString string(qint64 amount, const Currency& currency, Options options)
{
    const auto [symbol, decimals] = options;
    const qint64 places = std::clamp<qint64>(currency.exponent, 0, 18);
    const quint64 scale = powerOfTen(places);
    const quint64 size = magnitude(amount);
    quint64 whole = size / scale;
    quint64 fraction = size % scale;
    const int laterGroup = currency.code == u"INR"_s ? 2 : 3;

    // Written backwards into a buffer, so that an amount costs one allocation: screens show a great
    // many of them.
    constexpr qsizetype kRoom = 64; // 20 digits, their 9 commas, 18 decimals and the point fit
    char16_t buffer[kRoom];
    char16_t* start = buffer + kRoom;
    if (decimals) {
        if (places > 0) {
            for (qint64 i = 0; i < places; ++i) {
                *--start = char16_t(u'0' + fraction % 10);
                fraction /= 10;
            }
            *--start = u'.';
        }
    } else {
        // Whole units, halves to even.
        const quint64 rest = scale - fraction;
        if (fraction > rest || (fraction == rest && fraction != 0 && whole % 2 == 1))
            ++whole;
    }
    start = writeGrouped(start, whole, laterGroup);
    const qsizetype digits = buffer + kRoom - start;

    const bool spaced = symbol && spacedSymbol(currency.symbol);
    QString text;
    text.reserve((amount < 0 ? 1 : 0) + (symbol ? currency.symbol.size() : 0) + (spaced ? 1 : 0) + digits);
    if (amount < 0)
        text += QChar(0x2212);
    if (symbol) {
        text += currency.symbol;
        if (spaced)
            text += u' ';
    }
    text.append(reinterpret_cast<const QChar*>(start), digits);
    return text;
}

QString plain(qint64 amount, const Currency& currency)
{
    return decimalText(amount, std::clamp<qint64>(currency.exponent, 0, 18), false);
}

void appendPlain(QString& text, qint64 amount, const Currency& currency)
{
    char16_t buffer[kDecimalRoom];
    text += decimalText(buffer, amount, std::clamp<qint64>(currency.exponent, 0, 18), false);
}

QString rate(qint64 basisPoints)
{
    return shortDecimal(basisPoints, 2) + u'%';
}

QString quantity(qint64 milli)
{
    return shortDecimal(milli, 3);
}

QString fxRate(qint64 micros)
{
    return shortDecimal(micros, 6);
}

} // namespace MoneyFormat

#include "MoneyFormat.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace MoneyFormat {

namespace {

// The magnitude of any 64-bit value, the most negative included.
quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

quint64 powerOfTen(qint64 exponent)
{
    quint64 result = 1;
    for (qint64 i = 0; i < exponent && i < 19; ++i)
        result *= 10;
    return result;
}

// Whole units grouped with ",": the last three digits, then groups of `laterGroup` before them.
QString grouped(quint64 whole, qsizetype laterGroup)
{
    const QString digits = QString::number(whole);
    qsizetype end = digits.size() - 3;
    if (end <= 0)
        return digits;
    QString result = digits.mid(end);
    while (end > 0) {
        const qsizetype start = qMax<qsizetype>(0, end - laterGroup);
        result.prepend(digits.mid(start, end - start) + u',');
        end = start;
    }
    return result;
}

// The fraction left-padded with zeros to exactly `places` digits.
QString fractionDigits(quint64 fraction, qint64 places)
{
    return QString::number(fraction).rightJustified(places, u'0');
}

// A symbol of two or more characters that are all letters (AED, CHF, Rs) is followed by a space.
bool spacedSymbol(const QString& symbol)
{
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

// A signed value with `places` (0 to 18) implied decimals written backwards into a buffer, so that
// an amount costs one allocation: files hold a great many of them. With `trimmed`, trailing zeros
// of the fraction are removed, and the point too when nothing follows it.
QString decimalText(qint64 value, qint64 places, bool trimmed)
{
    constexpr qsizetype kRoom = 48; // 20 digits, 18 decimals, the point and the sign fit
    char16_t buffer[kRoom];
    qsizetype at = kRoom;
    quint64 rest = magnitude(value);
    bool significant = !trimmed;
    for (qint64 i = 0; i < places; ++i) {
        const auto digit = char16_t(rest % 10);
        rest /= 10;
        significant = significant || digit != 0;
        if (significant)
            buffer[--at] = char16_t(u'0' + digit);
    }
    if (at < kRoom)
        buffer[--at] = u'.';
    do {
        buffer[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        buffer[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(buffer + at), kRoom - at);
}

QString shortDecimal(qint64 value, qint64 places)
{
    return decimalText(value, places, true);
}

} // namespace

QString string(qint64 amount, const Currency& currency, bool symbol, bool decimals)
{
    const qint64 places = std::clamp<qint64>(currency.exponent, 0, 18);
    const quint64 scale = powerOfTen(places);
    const quint64 size = magnitude(amount);
    quint64 whole = size / scale;
    const quint64 fraction = size % scale;
    const qsizetype laterGroup = currency.code == u"INR"_s ? 2 : 3;

    QString digits;
    if (decimals) {
        digits = grouped(whole, laterGroup);
        if (places > 0)
            digits += u'.' + fractionDigits(fraction, places);
    } else {
        // Whole units, halves to even.
        const quint64 rest = scale - fraction;
        if (fraction > rest || (fraction == rest && fraction != 0 && whole % 2 == 1))
            ++whole;
        digits = grouped(whole, laterGroup);
    }

    QString text;
    if (amount < 0)
        text += QChar(0x2212);
    if (symbol) {
        text += currency.symbol;
        if (spacedSymbol(currency.symbol))
            text += u' ';
    }
    return text + digits;
}

QString plain(qint64 amount, const Currency& currency)
{
    return decimalText(amount, std::clamp<qint64>(currency.exponent, 0, 18), false);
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

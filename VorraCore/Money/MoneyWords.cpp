/*
 * Spells whole numbers and currency amounts in English words, grouped either in crores and lakhs
 * or in trillions, billions and millions. Both entry points reduce the signed value to a magnitude
 * first, and no word for a minus is added. wholeWords then picks the scale, which cuts the number
 * into groups, largest first, skips the empty ones and joins the rest with spaces.
 */
#include "Magnitude.h"
#include "MoneyFormat.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace MoneyFormat {

namespace {

// Valid for 0 to 19, which index the table directly; the empty entry at 0 keeps each index equal
// to its number.
const QString& unitWord(quint64 n)
{
    static const QString words[] = {
        QString(),
        u"One"_s,
        u"Two"_s,
        u"Three"_s,
        u"Four"_s,
        u"Five"_s,
        u"Six"_s,
        u"Seven"_s,
        u"Eight"_s,
        u"Nine"_s,
        u"Ten"_s,
        u"Eleven"_s,
        u"Twelve"_s,
        u"Thirteen"_s,
        u"Fourteen"_s,
        u"Fifteen"_s,
        u"Sixteen"_s,
        u"Seventeen"_s,
        u"Eighteen"_s,
        u"Nineteen"_s,
    };
    return words[n];
}

// Takes the tens digit, 2 to 9; the two empty entries only hold places, since hundredsWord sends a
// rest below 20 to unitWord.
const QString& tensWord(quint64 n)
{
    static const QString words[] = {
        QString(),
        QString(),
        u"Twenty"_s,
        u"Thirty"_s,
        u"Forty"_s,
        u"Fifty"_s,
        u"Sixty"_s,
        u"Seventy"_s,
        u"Eighty"_s,
        u"Ninety"_s,
    };
    return words[n];
}

// 1 to 999 in words, without "and": One Hundred Twenty Five.
QString hundredsWord(quint64 k)
{
    QStringList parts;
    if (k >= 100)
        parts << unitWord(k / 100) + u" Hundred"_s;
    const quint64 rest = k % 100;
    if (rest >= 20) {
        parts << tensWord(rest / 10);
        if (rest % 10 != 0)
            parts << unitWord(rest % 10);
    } else if (rest > 0) {
        parts << unitWord(rest);
    }
    return parts.join(u' ');
}

// Crores are counted by recursion, so 1'000'000'000'000 gives One Lakh Crore; the lakhs and
// thousands after them are at most 99. Zero gives an empty text, so wholeWords handles it before
// calling.
QString indianWords(quint64 n)
{
    QStringList parts;
    if (n >= 10'000'000)
        parts << indianWords(n / 10'000'000) + u" Crore"_s;
    n %= 10'000'000;
    if (n >= 100'000)
        parts << hundredsWord(n / 100'000) + u" Lakh"_s;
    n %= 100'000;
    if (n >= 1000)
        parts << hundredsWord(n / 1000) + u" Thousand"_s;
    n %= 1000;
    if (n > 0)
        parts << hundredsWord(n);
    return parts.join(u' ');
}

QString westernWords(quint64 n)
{
    struct Scale {
        quint64 value;
        QString word;
    };
    static const Scale scales[] = {
        { 1'000'000'000'000, u"Trillion"_s },
        { 1'000'000'000, u"Billion"_s },
        { 1'000'000, u"Million"_s },
        { 1000, u"Thousand"_s },
    };
    QStringList parts;
    // A thousand trillion and more: the trillions are counted in words themselves
    // (One Thousand Trillion), as crores are in the Indian scale.
    if (n >= 1'000 * scales[0].value) {
        parts << westernWords(n / scales[0].value) + u' ' + scales[0].word;
        // What is left is below one trillion, so the loop skips its trillion entry and no quotient
        // passed to hundredsWord exceeds 999.
        n %= scales[0].value;
    }
    for (const Scale& scale : scales) {
        if (n >= scale.value) {
            parts << hundredsWord(n / scale.value) + u' ' + scale.word;
            n %= scale.value;
        }
    }
    if (n > 0)
        parts << hundredsWord(n);
    return parts.join(u' ');
}

QString wholeWords(quint64 n, bool indian)
{
    if (n == 0)
        return u"Zero"_s;
    return indian ? indianWords(n) : westernWords(n);
}

} // namespace

QString numberWords(qint64 n, bool indian)
{
    return wholeWords(magnitude(n), indian);
}

QString words(qint64 amount, const Currency& currency)
{
    const quint64 size = magnitude(amount);
    const quint64 scale = static_cast<quint64>(currency.scale());
    const quint64 whole = size / scale;
    const quint64 fraction = size % scale;

    const bool indian = currency.code == u"INR"_s;
    QString unit;
    QString fractionUnit = u"Cents"_s;
    if (indian) {
        unit = u"Rupees"_s;
        fractionUnit = u"Paise"_s;
    } else if (currency.code.endsWith(u'D')) {
        unit = u"Dollars"_s;
    } else {
        unit = currency.name;
    }

    QString text = unit + u' ' + wholeWords(whole, indian);
    // With a scale of 100 and exponent 2, 12550 in INR gives whole 125 and fraction 50: Rupees One
    // Hundred Twenty Five and Fifty Paise Only.
    if (fraction > 0 && currency.exponent == 2)
        text += u" and "_s + wholeWords(fraction, indian) + u' ' + fractionUnit;
    return text + u" Only"_s;
}

} // namespace MoneyFormat

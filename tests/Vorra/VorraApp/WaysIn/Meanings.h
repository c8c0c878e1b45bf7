#pragma once

// What a person means by a text they put in a box, from the text alone: a table of texts and what
// each stands for in each kind of box, written here and never read off the program. An amount is
// one number in one grouping with at most a currency mark around it and no more decimals than its
// currency keeps; a quantity one plain number with at most the unit it is counted in after it and no
// more than three decimals; a rate one plain positive rate with at most six decimals, and the home
// currency's code after it at most; a date is read whole, a two-digit year as the year ending in
// those digits within the hundred years that end twenty years after today (today is 15 June 2025 in
// the tests, so «99» is 1999, «45» is 2045 and «46» is 1946). A box emptied stands for nought where
// it is an amount (every amount box offers «0.00» while it is empty); an emptied quantity, rate or
// date stands for none.
//
// What a box keeps of a text: a box of one line keeps one line (a line break becomes a space, none
// beside a blank or at either end), and a box of a code (a tax number, a PAN, a bank's code or
// account number, a UPI ID, an HSN code) no blank at all; no box keeps a
// character no one sees, told by the character's own Unicode properties (a control or format
// character, a line or paragraph separator, one a renderer ignores), but for the joiners that spell a
// word in a name or a text (after a virama, or a non-joiner between letters that join), which a box
// of lines keeps too, with its line breaks. A text that brings nothing anyone can see changes nothing
// where it is pasted or dropped.

#include "Unseen.h"

#include "Money/Day.h"

#include <QDate>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

// What a box holds, as the books keep it.
enum class Kind { money, quantity, rate, day, text, code, lines };

// What changes what a text means in a box of the kind.
struct Traits {
    Kind kind = Kind::text;
    int decimals = 2; // an amount's: its currency's decimals
    bool rupees = true; // an amount's or rate's: ₹, Rs. and INR around a number name its currency
    QString unit; // a quantity's: the unit it is counted in, which may follow the number
};

// A text of the table and what it stands for: a number (hundredths of an amount, thousandths of a
// quantity, millionths of a rate) or a day; nothing where it stands for none. `only` marks a text
// read only by a box in rupees, written with the box's unit («{unit}», or «{unit-}» for the unit
// short of its last letter), or a name in a script of India or beyond put only in a box of text or
// of lines; `names` is a word its refusal must name.
struct Meant {
    QString text;
    std::optional<qint64> number = {};
    QDate day = {};
    enum class Only { any, rupees, unit, text } only = Only::any;
    QString names = {};
};

// The year a two-digit year stands for.
int fullYear(int twoDigits)
{
    const int last = int(Day::today().y) + 20;
    return last - (((last - twoDigits) % 100) + 100) % 100;
}

QDate dayWithYear(int day, int month, int twoDigits)
{
    return QDate(fullYear(twoDigits), month, day);
}

QList<Meant> table(Kind kind)
{
    using O = Meant::Only;
    switch (kind) {
    case Kind::money:
        return { { u"2500"_s, 250000 }, { u"100"_s, 10000 }, { u"1,234.50"_s, 123450 }, { u"486.00"_s, 48600 },
            { u"99"_s, 9900 }, { u"0.05"_s, 5 }, { u"2500.5"_s, 250050 },
            { u"\u20B9 2,500.50"_s, 250050, {}, O::rupees }, { u"Rs.2500"_s, 250000, {}, O::rupees },
            { u"2,500 INR"_s, 250000, {}, O::rupees }, { u"1,00,000"_s, 10000000, {}, O::rupees }, { u"(2500)"_s },
            { u"12.5.2026"_s }, { u"2e3"_s }, { u"3 2,500"_s }, { u"-2500"_s }, { u"0.005"_s }, { u"486.0099"_s },
            { u"2500/-"_s }, { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::quantity:
        return { { u"2.5"_s, 2500 }, { u"12"_s, 12000 }, { u"1,000"_s, 1000000 }, { u"3"_s, 3000 }, { u"0.001"_s, 1 },
            { u"2.125"_s, 2125 }, { u"12.5 {unit}"_s, 12500, {}, O::unit },
            { u"5 {unit-}"_s, {}, {}, O::unit, u"{unit}"_s }, { u"1.2345"_s }, { u"0.0004"_s }, { u"486.0099"_s },
            { u"1.2.3"_s }, { u"3 2,500"_s }, { u"2e3"_s }, { u"-1"_s }, { u"5k"_s }, { u"12 lakh"_s },
            { u"2,500 INR"_s }, { u"12.5.2026"_s }, { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::rate:
        return { { u"83.5"_s, 83'500'000 }, { u"84.12"_s, 84'120'000 }, { u"84.12 INR"_s, 84'120'000, {}, O::rupees },
            { u"90"_s, 90'000'000 }, { u"84.123456"_s, 84'123'456 }, { u"84.1234567"_s }, { u"84,12"_s },
            { u"1 USD = 83.5 INR"_s }, { u"0"_s }, { u"8.32E+01"_s }, { u"12.5.2026"_s },
            { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::day:
        return { { u"24 Nov 2026"_s, {}, QDate(2026, 11, 24) }, { u"24/11/2026"_s, {}, QDate(2026, 11, 24) },
            { u"5/1/2027"_s, {}, QDate(2027, 1, 5) }, { u"24/12/2026"_s, {}, QDate(2026, 12, 24) },
            { u"24/11/99"_s, {}, dayWithYear(24, 11, 99) }, { u"1/1/50"_s, {}, dayWithYear(1, 1, 50) },
            { u"3/3/45"_s, {}, dayWithYear(3, 3, 45) }, { u"3/3/46"_s, {}, dayWithYear(3, 3, 46) },
            { u"31 Jun 2026"_s }, { u"32/01/2026"_s }, { u"29 Feb 2027"_s }, { u"29/2/2027"_s }, { u"00/00/0000"_s },
            { u"1/1/0"_s } };
    case Kind::text:
    case Kind::code:
    case Kind::lines:
        // Names as their own people write them: in Malayalam, Sinhala, Bengali, Marathi (each with a
        // joiner after a virama), Persian (a non-joiner between two letters that join), Hindi and
        // Kannada (none).
        return { { u"Blue Tokai"_s }, { u"PO 4471"_s }, { u"Kavya Shetty"_s }, { u"\u20B9 2,500.50"_s },
            { u"Rs.2500"_s }, { u"(2500)"_s }, { u"Paid cash to driver 12.5.2026"_s }, { u"24 Nov 2026"_s },
            { u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D\u0D32\u0D3E\u0D32\u0D4D\u200D"_s, {}, {}, O::text },
            { u"\u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0DBD\u0D82\u0D9A\u0DCF"_s, {}, {}, O::text },
            { u"\u0989\u09A4\u09CD\u200D\u09AA\u09B2"_s, {}, {}, O::text },
            { u"\u0935\u093E\u0930\u094D\u200D\u092F\u093E"_s, {}, {}, O::text },
            { u"\u0646\u06CC\u06A9\u200C\u0646\u0627\u0645"_s, {}, {}, O::text },
            { u"\u0915\u0935\u093F\u0924\u093E"_s, {}, {}, O::text },
            { u"\u0C95\u0CBE\u0CB5\u0CCD\u0CAF\u0CBE \u0CB6\u0CC6\u0C9F\u0CCD\u0C9F\u0CBF"_s, {}, {}, O::text } };
    }
    return {};
}

// What a box of the kind keeps of a text put in it: a box of lines its line breaks and the joiners
// that spell, a box of text one line with those joiners, a number or a date one line and nothing
// else no one sees, a code nothing no one sees and no blank of any kind.
QString keptText(Kind kind, const QString& text)
{
    switch (kind) {
    case Kind::lines:
        return withoutUnseen(text, true, true);
    case Kind::text:
        return withoutUnseen(oneLine(text), true);
    case Kind::code: {
        QString code;
        for (const QChar c : withoutUnseen(text, false, true)) {
            if (!c.isSpace())
                code.append(c);
        }
        return code;
    }
    default:
        return withoutUnseen(oneLine(text), false);
    }
}

// A tax number as its check reads it, and as some of its boxes write it: upper case, letters and digits only.
QString cleaned(const QString& text)
{
    QString clean;
    for (const QChar c : text.toUpper()) {
        if (c.isLetterOrNumber())
            clean.append(c);
    }
    return clean;
}

// The text of the table's entry in the box.
QString textFor(const Meant& meant, const Traits& traits)
{
    QString text = meant.text;
    text.replace(u"{unit-}"_s, traits.unit.left(traits.unit.size() - 1));
    return text.replace(u"{unit}"_s, traits.unit);
}

bool offeredIn(const Meant& meant, const Traits& traits)
{
    switch (meant.only) {
    case Meant::Only::any:
        return true;
    case Meant::Only::rupees:
        return traits.rupees;
    case Meant::Only::unit:
        return traits.unit.size() > 1;
    case Meant::Only::text:
        return traits.kind == Kind::text || traits.kind == Kind::lines;
    }
    return false;
}

// The texts a person puts in a box of the kind.
QList<Meant> offered(const Traits& traits)
{
    QList<Meant> texts;
    for (const Meant& meant : table(traits.kind)) {
        if (offeredIn(meant, traits))
            texts.append(meant);
    }
    return texts;
}

// An amount in hundredths as the box's currency keeps it; none when it has more decimals than that.
std::optional<qint64> inDecimals(qint64 hundredths, int decimals)
{
    qint64 minor = hundredths;
    for (int e = decimals; e < 2; ++e) {
        if (minor % 10)
            return std::nullopt;
        minor /= 10;
    }
    for (int e = 2; e < decimals; ++e)
        minor *= 10;
    return minor;
}

// What an emptied box stands for.
std::optional<QString> emptied(const Traits& traits)
{
    switch (traits.kind) {
    case Kind::money:
        return u"0"_s;
    case Kind::quantity:
    case Kind::rate:
    case Kind::day:
        return std::nullopt;
    case Kind::text:
    case Kind::code:
    case Kind::lines:
        return QString();
    }
    return std::nullopt;
}

// What the box keeps for the text, as the books hold it (an amount in the minor units of its
// currency, a quantity in thousandths, a rate in millionths, a day in ISO form, a text); none for a
// text it refuses. Digits alone (a held key's repeats) are the number they write.
std::optional<QString> meaning(const Traits& traits, const QString& text)
{
    const QString seen = keptText(traits.kind, text);
    if (traits.kind == Kind::text || traits.kind == Kind::code || traits.kind == Kind::lines)
        return seen;
    if (seen.trimmed().isEmpty())
        return emptied(traits);
    static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
    if (traits.kind != Kind::day && digits.match(seen).hasMatch()) {
        const qint64 whole = seen.toLongLong();
        switch (traits.kind) {
        case Kind::money:
            return QString::number(*inDecimals(whole * 100, traits.decimals));
        case Kind::quantity:
            return QString::number(whole * 1000);
        default:
            return whole > 0 ? std::optional<QString>(QString::number(whole * 1'000'000)) : std::nullopt;
        }
    }
    for (const Meant& meant : table(traits.kind)) {
        if (!offeredIn(meant, traits) || textFor(meant, traits) != seen)
            continue;
        if (traits.kind == Kind::day)
            return meant.day.isValid() ? std::optional<QString>(meant.day.toString(Qt::ISODate)) : std::nullopt;
        if (!meant.number)
            return std::nullopt;
        if (traits.kind != Kind::money)
            return QString::number(*meant.number);
        const std::optional<qint64> minor = inDecimals(*meant.number, traits.decimals);
        return minor ? std::optional<QString>(QString::number(*minor)) : std::nullopt;
    }
    return std::nullopt; // a text no rule of the box reads
}

// A word the box's reason for refusing the text must name, if any.
QString namedIn(const Traits& traits, const QString& text)
{
    for (const Meant& meant : table(traits.kind)) {
        if (offeredIn(meant, traits) && textFor(meant, traits) == keptText(traits.kind, text))
            return textFor({ meant.names }, traits);
    }
    return {};
}

} // namespace WaysIn

} // namespace

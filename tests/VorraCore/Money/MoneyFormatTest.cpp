/*
 * Checks how whole-number amounts, rates and quantities become text. Amounts come in the
 * currency's smallest unit, and the currency's scale decides where the point goes. One writer
 * makes text for people, with grouping, symbol and a true minus sign; the plain one leaves all
 * that out. Expected texts reach both ends of the 64-bit range, where the lowest value has no
 * positive counterpart to negate into.
 */
#include "Money/MoneyFormat.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

TEST(MoneyFormat, StringWritesGroupedDigitsSymbolAndTrueMinus)
{
    struct Row {
        qint64 amount;
        const char* code;
        bool symbol;
        QString expected;
    };
    // Rupees group the last three digits and then by twos, the other currencies here by threes:
    // 12,345,678 paise is 1,23,456.78 rupees. The minus sign stands before the symbol, not between
    // it and the digits.
    const Row rows[] = {
        { 12'345'678, "INR", true, u"₹1,23,456.78"_s },
        { -12'345'678, "INR", true, u"\u2212₹1,23,456.78"_s },
        { -12'345'678, "INR", false, u"\u22121,23,456.78"_s },
        { 123'456'789, "USD", true, u"$1,234,567.89"_s },
        { 150'000, "AED", true, u"AED 1,500.00"_s },
        { 100'000, "CHF", true, u"CHF 1,000.00"_s },
        { 100'000, "NZD", true, u"NZ$1,000.00"_s },
        { 1'500, "JPY", true, u"¥1,500"_s },
        { 1'500, "KWD", true, u"KD 1.500"_s },
        { 5, "INR", true, u"₹0.05"_s },
        { 0, "INR", true, u"₹0.00"_s },
        // Group boundaries of both scales.
        { 99'999, "INR", true, u"₹999.99"_s },
        { 100'000, "INR", true, u"₹1,000.00"_s },
        { 10'000'000, "INR", true, u"₹1,00,000.00"_s },
        { 100'000'000'000, "INR", false, u"1,00,00,00,000.00"_s },
        { 100'000'000, "EUR", true, u"€1,000,000.00"_s },
        { 123'456'789, "BHD", true, u"BD 123,456.789"_s },
        { 123'456, "LKR", true, u"Rs 1,234.56"_s },
        { -100, "GBP", true, u"\u2212£1.00"_s },
        // A code outside the table is its own symbol, spaced when it is all letters.
        { 123'456, "XYZ", true, u"XYZ 1,234.56"_s },
        { 123'456, "X1", true, u"X11,234.56"_s },
        // The ends of the range.
        { kMin, "INR", true, u"\u2212₹92,23,37,20,36,85,47,758.08"_s },
        { kMax, "USD", true, u"$92,233,720,368,547,758.07"_s },
        { kMin, "JPY", false, u"\u22129,223,372,036,854,775,808"_s },
    };
    for (const Row& row : rows) {
        const Currency currency = Currency::of(QString::fromLatin1(row.code));
        // Decimals are left at their default, which writes them.
        EXPECT_EQ(MoneyFormat::string(row.amount, currency, { .symbol = row.symbol }).toStdString(),
            row.expected.toStdString())
            << row.code << " " << row.amount;
    }
}

TEST(MoneyFormat, OnlyAllLetterSymbolsOfTwoOrMoreAreSpaced)
{
    // Listed by code, but the rule looks at the symbol: KWD is here because its symbol is the
    // letters KD. NZ$ holds a sign that is no letter, so it gets no space.
    const QStringList spaced = { u"AED"_s, u"CHF"_s, u"SAR"_s, u"KWD"_s, u"BHD"_s, u"LKR"_s, u"NPR"_s };
    for (const Currency& currency : Currency::all()) {
        // 100,000 smallest units are 100,000, 1,000 or 100 whole ones at scales 1, 100 and 1000.
        // The number thus starts with 1 in every currency, right after the symbol and any gap.
        const QString text = MoneyFormat::string(100'000, currency, { .decimals = false });
        const QString gap = spaced.contains(currency.code) ? u" "_s : QString();
        EXPECT_TRUE(text.startsWith(currency.symbol + gap + u'1'))
            << currency.code.toStdString() << " " << text.toStdString();
    }
}

TEST(MoneyFormat, WithoutDecimalsRoundsHalvesToEven)
{
    struct Row {
        qint64 amount;
        const char* code;
        QString expected;
    };
    // A half goes to the even neighbour: 12.50 gives 12 and 13.50 gives 14, while 12.51 goes up as
    // usual. This is not the rounding of MoneyMath, whose halves go away from zero, so one cannot
    // replace the other. Rounding comes before grouping: 9,99,999.50 carries into 10,00,000.
    const Row rows[] = {
        { 1'250, "INR", u"12"_s },
        { 1'350, "INR", u"14"_s },
        { 1'251, "INR", u"13"_s },
        { 1'249, "INR", u"12"_s },
        { -1'350, "INR", u"\u221214"_s },
        { 50, "INR", u"0"_s },
        { 150, "INR", u"2"_s },
        { 99'999'950, "INR", u"10,00,000"_s },
        { 1'500, "KWD", u"2"_s },
        { 2'500, "KWD", u"2"_s },
        { 1'500, "JPY", u"1,500"_s },
        { kMin, "INR", u"\u221292,23,37,20,36,85,47,758"_s },
        { kMax, "INR", u"92,23,37,20,36,85,47,758"_s },
    };
    for (const Row& row : rows) {
        const Currency currency = Currency::of(QString::fromLatin1(row.code));
        EXPECT_EQ(MoneyFormat::string(row.amount, currency, { .symbol = false, .decimals = false }).toStdString(),
            row.expected.toStdString())
            << row.amount;
    }
}

TEST(MoneyFormat, PlainWritesNoGroupingPointAndHyphen)
{
    struct Row {
        qint64 amount;
        const char* code;
        QString expected;
    };
    // The sign is an ASCII hyphen, not U+2212. It has to be kept apart from the whole part: -7 at
    // scale 1000 has a whole part of 0, which carries no sign, yet the text is -0.007.
    const Row rows[] = {
        { -123'456, "INR", u"-1234.56"_s },
        { 5, "INR", u"0.05"_s },
        { 1'500, "JPY", u"1500"_s },
        { 1'234, "KWD", u"1.234"_s },
        { 0, "USD", u"0.00"_s },
        { -7, "KWD", u"-0.007"_s },
        { kMin, "INR", u"-92233720368547758.08"_s },
        { kMin, "JPY", u"-9223372036854775808"_s },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::plain(row.amount, Currency::of(QString::fromLatin1(row.code))).toStdString(),
            row.expected.toStdString());
}

TEST(MoneyFormat, RatesQuantitiesAndExchangeRatesDropTrailingZeros)
{
    struct Row {
        // The three writers share one signature, so a row can name the one it tests.
        QString (*format)(qint64);
        qint64 value;
        QString expected;
    };
    // Rates count hundredths of a percent, quantities thousandths and exchange rates millionths.
    // Zeros at the end of the fraction go, and the point with them when none are left: 250 is 2.5%
    // and 1,800 is 18%, but zeros after the point stay in 0.05%.
    const Row rows[] = {
        { MoneyFormat::rate, 1'800, u"18%"_s },
        { MoneyFormat::rate, 0, u"0%"_s },
        { MoneyFormat::rate, 250, u"2.5%"_s },
        { MoneyFormat::rate, -250, u"-2.5%"_s },
        { MoneyFormat::rate, 1'234, u"12.34%"_s },
        { MoneyFormat::rate, 5, u"0.05%"_s },
        { MoneyFormat::rate, -5, u"-0.05%"_s },
        { MoneyFormat::rate, -1'800, u"-18%"_s },
        { MoneyFormat::quantity, 12'345, u"12.345"_s },
        { MoneyFormat::quantity, -3'000, u"-3"_s },
        { MoneyFormat::quantity, 1'500, u"1.5"_s },
        { MoneyFormat::quantity, 2'250, u"2.25"_s },
        { MoneyFormat::quantity, 1, u"0.001"_s },
        { MoneyFormat::quantity, 0, u"0"_s },
        { MoneyFormat::fxRate, 1'000'000, u"1"_s },
        { MoneyFormat::fxRate, 83'250'000, u"83.25"_s },
        { MoneyFormat::fxRate, 1, u"0.000001"_s },
        { MoneyFormat::fxRate, 0, u"0"_s },
        { MoneyFormat::fxRate, -500'000, u"-0.5"_s },
        // Exact at any size, where a floating-point division would lose digits.
        { MoneyFormat::fxRate, kMin, u"-9223372036854.775808"_s },
        { MoneyFormat::rate, kMax, u"92233720368547758.07%"_s },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.format(row.value).toStdString(), row.expected.toStdString()) << row.value;
}

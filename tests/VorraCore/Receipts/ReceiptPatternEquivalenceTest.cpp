/*
 * Reads random texts twice, once with ReceiptParser and once with a plain reader written here, and
 * requires equal lists. plainDates collects valid days one expression after another; plainAmounts
 * blanks out what is not an amount and parses what is left. Order and repeats count in the
 * comparison, so a rule changed in the parser must be changed here too. randomText supplies the
 * input, from a fixed seed in each test.
 */
#include "Money/MoneyFormat.h"
#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptParser.h"
#include "Receipts/ReceiptPatterns.h"
#include "support/TestValues.h"

#include <QDate>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

// The date and amount readers avoid rescanning long runs by matching a few expressions in a
// cheaper but equivalent shape. These tests compare them with the plain expressions, applied
// literally, on many random texts made of the pieces that matter.

namespace {

// The generator is passed by reference so that its state moves on between calls. pieces must not
// be empty, or the upper bound of pick would be -1.
QString randomText(std::mt19937& random, const QStringList& pieces)
{
    std::uniform_int_distribution<int> count(1, 14);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    QString text;
    for (int i = count(random); i > 0; --i)
        text += pieces[pick(random)];
    return text;
}

// Two-digit years as read on kToday (2025-06-15): 1946 to 2045.

void appendIfValid(std::vector<std::string>& days, qint64 year, qint64 month, qint64 day)
{
    // Goes by the value and not the digit count: 45 gives 2045, 46 gives 1946, and 0020 becomes
    // 2020.
    if (year < 100)
        year += year <= 45 ? 2000 : 1900;
    if (QDate(int(year), int(month), int(day)).isValid())
        days.push_back(QString::asprintf("%lld-%02lld-%02lld", year, month, day).toStdString());
}

qint64 monthOf(QStringView name)
{
    static const QStringList months = { u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s, u"jul"_s, u"aug"_s,
        u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s };
    // Three letters are enough, so sept gives 9. An unknown name would give -1 + 1 = 0, which is
    // no valid month.
    return months.indexOf(name.first(3).toString()) + 1;
}

std::vector<std::string> plainDates(const QString& input, DateOrder order)
{
    QString text = input.toLower();
    // A zero stands where the letter O belongs. It goes to the month even after a digit, so 10ct24
    // is read as 1oct24.
    text.replace(u"0ct"_s, u"oct"_s);
    text.replace(u"n0v"_s, u"nov"_s);
    static const QRegularExpression yearFirst
        = ReceiptPatterns::compile(uR"((?<!\d)(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?!\d))");
    static const QRegularExpression yearLast
        = ReceiptPatterns::compile(uR"((?<!\d)(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{2}|\d{4})(?!\d))");
    static const QRegularExpression dayMonth = ReceiptPatterns::compile(
        uR"((?<!\d)(\d{1,2})(?:st|nd|rd|th)?[\s\-/.,]*(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*[\s\-/.,']*(\d{4}|\d{2})(?!\d))");
    // Of the four forms only this one has no guard after the year, so mar 5 20245 still gives
    // 2024.
    static const QRegularExpression monthDay = ReceiptPatterns::compile(
        uR"((jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+(\d{4}))");

    std::vector<std::string> days;
    for (auto it = yearFirst.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        appendIfValid(days, m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong());
    }
    for (auto it = yearLast.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qint64 a = m.captured(1).toLongLong();
        const qint64 b = m.captured(2).toLongLong();
        const qint64 year = m.captured(3).toLongLong();
        // With the day first, 12/03 is 12 March, but 03/15 is turned round as 15 cannot be a
        // month. With the month first nothing is turned round, so 15/03 is dropped.
        if (order == DateOrder::mdy || (b > 12 && a <= 12))
            appendIfValid(days, year, a, b);
        else
            appendIfValid(days, year, b, a);
    }
    for (auto it = dayMonth.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        appendIfValid(days, m.captured(3).toLongLong(), monthOf(m.capturedView(2)), m.captured(1).toLongLong());
    }
    for (auto it = monthDay.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        appendIfValid(days, m.captured(3).toLongLong(), monthOf(m.capturedView(1)), m.captured(2).toLongLong());
    }
    return days;
}

std::vector<qint64> plainAmounts(QStringView line)
{
    // A mark before a digit goes, but what stood before it stays: (Rs.500 becomes ( 500. Left in
    // place, the dot would make tokens refuse the number.
    static const QRegularExpression markers
        = ReceiptPatterns::compile(uR"((^|[\s:(])(₹|Rs\.?|INR|USD|EUR|GBP|AED|R|Z|X|\$|€|£)\s?(?=\d))");
    static const QRegularExpression looseGroups = ReceiptPatterns::compile(uR"((?<=\d) (?=,\d{2,3}(?!\d)))");
    static const QRegularExpression percentages = ReceiptPatterns::compile(uR"(\d+(\.\d+)?\s*%)");
    static const QRegularExpression codes = ReceiptPatterns::compile(uR"([0-9A-Z]{15})");
    // A bare run of seven or more digits is not an amount: 1234567 is dropped, while 12,34,567 and
    // 1234567.50 stay.
    static const QRegularExpression longNumbers = ReceiptPatterns::compile(uR"((?<![\d,.])\d{7,}(?![\d,.]))");
    static const QRegularExpression dates = ReceiptPatterns::compile(uR"(\d{1,4}[/\-]\d{1,2}[/\-]\d{2,4})");
    // Takes grouped or plain numbers. 1,1234 fits neither: its group has four digits, and the
    // plain form refuses a comma on either side.
    static const QRegularExpression tokens = ReceiptPatterns::compile(
        uR"((?<![\w.])-?\d{1,3}(?:,\d{2,3})+(?:\.\d{1,2})?(?![\d])|(?<![\w.,])-?\d+(?:\.\d{1,2})?(?![\d,]))");
    QString text = line.toString();
    // Each replacement works on the result of the one before, so the order is part of the rule.
    // Loose groups are joined, 1 ,180 to 1,180; the later steps leave a blank so that the text on
    // either side does not run together.
    text.replace(markers, u"\\1 "_s);
    text.replace(looseGroups, QString());
    text.replace(percentages, u" "_s);
    text.replace(codes, u" "_s);
    text.replace(longNumbers, u" "_s);
    text.replace(dates, u" "_s);
    std::vector<qint64> result;
    for (auto it = tokens.globalMatch(text); it.hasNext();) {
        if (const auto amount = MoneyFormat::parse(it.next().capturedView(0), Currency::inr()))
            result.push_back(*amount);
    }
    return result;
}

} // namespace

TEST(ReceiptPatternEquivalence, DatesMatchThePlainExpressions)
{
    const QStringList pieces = { u"1"_s, u"2"_s, u"0"_s, u"3"_s, u"15"_s, u"2024"_s, u"/"_s, u"-"_s, u"."_s, u" "_s,
        u","_s, u"'"_s, u"\u00A0"_s, u"jan"_s, u"Sept"_s, u"mar"_s, u"ch"_s, u"st"_s, u"th"_s, u"x"_s, u"N0V"_s,
        u"0ct"_s, u"may"_s, u"day"_s, u"95"_s, u"46"_s };
    std::mt19937 random(20240315);
    for (int i = 0; i < 20'000; ++i) {
        const QString text = randomText(random, pieces);
        for (const DateOrder order : { DateOrder::dmy, DateOrder::mdy }) {
            ASSERT_EQ(isoDays(ReceiptParser::dates(text, order, kToday)), plainDates(text, order))
                << "«" << text.toStdString() << "»";
        }
    }
}

TEST(ReceiptPatternEquivalence, AmountsMatchThePlainExpressions)
{
    // ABCDEFGH next to 1234567 makes a code of 15 characters, and ,1234 is a group of the wrong
    // length.
    const QStringList pieces = { u"1"_s, u"2"_s, u"0"_s, u"12"_s, u"345"_s, u"1234567"_s, u","_s, u",345"_s, u",12"_s,
        u",1234"_s, u"."_s, u".5"_s, u"%"_s, u" "_s, u"-"_s, u"/"_s, u"Rs"_s, u"₹"_s, u"R"_s, u"("_s, u":"_s, u"A"_s,
        u"x"_s, u"_"_s, u"\u00A0"_s, u"ABCDEFGH"_s };
    std::mt19937 random(118000);
    for (int i = 0; i < 20'000; ++i) {
        const QString text = randomText(random, pieces);
        ASSERT_EQ(values(ReceiptParser::amountsIn(text)), plainAmounts(text)) << "«" << text.toStdString() << "»";
    }
}

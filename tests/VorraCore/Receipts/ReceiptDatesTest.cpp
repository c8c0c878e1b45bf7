#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptParser.h"
#include "Receipts/ReceiptPatterns.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct DatesRow {
    QString text;
    std::vector<std::string> dmy;
    std::vector<std::string> mdy;
    std::vector<std::string> ymd;
};

} // namespace

TEST(ReceiptDates, ReadsEveryFormInEachOrder)
{
    using V = std::vector<std::string>;
    const QList<DatesRow> rows = {
        { u"15/03/2024"_s, V { "2024-03-15" }, V {}, V { "2024-03-15" } },
        // 15 cannot be a month: dmy and ymd swap, mdy reads it directly.
        { u"03/15/2024"_s, V { "2024-03-15" }, V { "2024-03-15" }, V { "2024-03-15" } },
        { u"05/06/24"_s, V { "2024-06-05" }, V { "2024-05-06" }, V { "2024-06-05" } },
        { u"2024/12/31"_s, V { "2024-12-31" }, V { "2024-12-31" }, V { "2024-12-31" } },
        { u"2024.03.15"_s, V { "2024-03-15" }, V { "2024-03-15" }, V { "2024-03-15" } },
        { u"2024-3-5"_s, V { "2024-03-05" }, V { "2024-03-05" }, V { "2024-03-05" } },
        { u"1.2.24"_s, V { "2024-02-01" }, V { "2024-01-02" }, V { "2024-02-01" } },
        // A two-digit year within the hundred years that end twenty years after today's.
        { u"15/03/99"_s, V { "1999-03-15" }, V {}, V { "1999-03-15" } },
        { u"1999-03-15"_s, V { "1999-03-15" }, V { "1999-03-15" }, V { "1999-03-15" } },
    };
    for (const DatesRow& row : rows) {
        EXPECT_EQ(isoDays(ReceiptParser::dates(row.text, DateOrder::dmy, kToday)), row.dmy) << row.text.toStdString();
        EXPECT_EQ(isoDays(ReceiptParser::dates(row.text, DateOrder::mdy, kToday)), row.mdy) << row.text.toStdString();
        EXPECT_EQ(isoDays(ReceiptParser::dates(row.text, DateOrder::ymd, kToday)), row.ymd) << row.text.toStdString();
    }
}

TEST(ReceiptDates, ReadsTwoDigitYearsWithinTheHundredYearsEndingTwentyYearsAhead)
{
    const QList<std::tuple<Day, QString, std::vector<std::string>>> rows = {
        { Day(2026, 1, 10), u"01/01/95"_s, { "1995-01-01" } },
        { Day(2026, 1, 10), u"01/01/24"_s, { "2024-01-01" } },
        { Day(2026, 1, 10), u"01/01/45"_s, { "2045-01-01" } },
        { Day(2026, 1, 10), u"01/01/46"_s, { "2046-01-01" } },
        { Day(2026, 1, 10), u"01/01/47"_s, { "1947-01-01" } },
        { Day(2026, 1, 10), u"01/01/00"_s, { "2000-01-01" } },
        { Day(2025, 6, 15), u"01/01/46"_s, { "1946-01-01" } },
        { Day(2085, 6, 15), u"01/01/05"_s, { "2105-01-01" } },
        { Day(2085, 6, 15), u"01/01/06"_s, { "2006-01-01" } },
        // Every form that takes a two-digit year.
        { Day(2026, 1, 10), u"15-mar-95"_s, { "1995-03-15" } },
        { Day(2026, 1, 10), u"5 Mar '60"_s, { "1960-03-05" } },
        // 29 February is judged on the year the digits stand for: 2000 is a leap year, 2100 is not.
        { Day(2026, 1, 10), u"29/02/00"_s, { "2000-02-29" } },
        { Day(2085, 6, 15), u"29/02/00"_s, {} },
    };
    for (const auto& [today, text, expected] : rows) {
        EXPECT_EQ(isoDays(ReceiptParser::dates(text, DateOrder::dmy, today)), expected)
            << text.toStdString() << " on " << today.iso().toStdString();
    }
}

TEST(ReceiptDates, ReadsNamedMonthsAndTheirMisreadings)
{
    const QList<std::pair<QString, std::vector<std::string>>> rows = {
        { u"15th March 2024"_s, { "2024-03-15" } },
        { u"15-mar-24"_s, { "2024-03-15" } },
        { u"5 Mar 24"_s, { "2024-03-05" } },
        { u"Dated 1st, Jan. '25"_s, { "2025-01-01" } },
        { u"5 Sept 2024"_s, { "2024-09-05" } },
        { u"March 5th, 2024"_s, { "2024-03-05" } },
        { u"Sept 5, 2024"_s, { "2024-09-05" } },
        { u"on DECEMBER 31 2024"_s, { "2024-12-31" } },
        // A letter run before the month name: the match starts at the name inside it.
        { u"xmar 5, 2024"_s, { "2024-03-05" } },
        // A digit zero in place of the letter o, whatever the case.
        { u"0ct 5, 2023"_s, { "2023-10-05" } },
        { u"5 N0V 2023"_s, { "2023-11-05" } },
        // A no-break space is white space too (PDF text layers use it).
        { u"5\u00A0Mar\u00A02024"_s, { "2024-03-05" } },
        { u"Mar\u00A05,\u00A02024"_s, { "2024-03-05" } },
        // Not dates: a two-digit year after a month name, "of", blanks between numbers, no year.
        { u"March 5 24"_s, {} },
        { u"5th of March 2024"_s, {} },
        { u"15 03 2024"_s, {} },
        { u"March 2024"_s, {} },
        { u"31 Feb 2024"_s, {} },
        { u"Mayday 5, 2024"_s, { "2024-05-05" } },
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(isoDays(ReceiptParser::dates(text, DateOrder::dmy, kToday)), expected) << text.toStdString();
}

TEST(ReceiptDates, ChecksTheCalendar)
{
    const QList<std::pair<QString, std::vector<std::string>>> rows = {
        { u"2024-02-29"_s, { "2024-02-29" } },
        { u"2000-02-29"_s, { "2000-02-29" } },
        { u"29/02/24"_s, { "2024-02-29" } },
        { u"2023-02-29"_s, {} },
        { u"2100-02-29"_s, {} },
        { u"2024-02-30"_s, {} },
        { u"31/04/2024"_s, {} },
        { u"13/13/2024"_s, {} },
        { u"00/01/2024"_s, {} },
        { u"2024-00-10"_s, {} },
        { u"31 Sep 2024"_s, {} },
        { u"30 Sep 2024"_s, { "2024-09-30" } },
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(isoDays(ReceiptParser::dates(text, DateOrder::dmy, kToday)), expected) << text.toStdString();
}

TEST(ReceiptDates, ListsFormsInTurnNotInTextOrder)
{
    // Year-first dates come first although written later; nothing is sorted or removed.
    EXPECT_EQ(isoDays(ReceiptParser::dates(u"Date: 15/03/2024 Due 2024-04-14"_s, DateOrder::dmy, kToday)),
        (std::vector<std::string> { "2024-04-14", "2024-03-15" }));
    EXPECT_EQ(
        isoDays(ReceiptParser::dates(u"Mar 2, 2024 · 1 Feb 2024 · 03/01/2024 · 2024-04-01"_s, DateOrder::dmy, kToday)),
        (std::vector<std::string> { "2024-04-01", "2024-01-03", "2024-02-01", "2024-03-02" }));
    EXPECT_EQ(isoDays(ReceiptParser::dates(u"15/03/2024 and again 15/03/2024"_s, DateOrder::dmy, kToday)),
        (std::vector<std::string> { "2024-03-15", "2024-03-15" }));
    // A time is not a date; digits of other scripts are not read.
    EXPECT_EQ(isoDays(ReceiptParser::dates(u"15/03/2024 10:30"_s, DateOrder::dmy, kToday)),
        (std::vector<std::string> { "2024-03-15" }));
    EXPECT_TRUE(ReceiptParser::dates(u"१५/०३/२०२४"_s, DateOrder::dmy, kToday).isEmpty());
    EXPECT_TRUE(ReceiptParser::dates(u"Thank you, visit again"_s, DateOrder::dmy, kToday).isEmpty());
    EXPECT_TRUE(ReceiptParser::dates(QString(), DateOrder::dmy, kToday).isEmpty());
}

TEST(ReceiptDates, ChoosesTheReceiptDate)
{
    const Day today(2024, 3, 20);
    const QList<std::pair<QStringList, std::string>> rows = {
        // Up to two days ahead of today.
        { { u"Date: 22/03/2024"_s }, "2024-03-22" },
        { { u"Date: 23/03/2024"_s }, "none" },
        { { u"Date: 15/03/99"_s }, "none" }, // 1999: before 2000
        { { u"Date: 15/03/24"_s }, "2024-03-15" },
        { { u"Date: 1999-03-15"_s }, "none" },
        { { u"Date: 2000-01-01"_s }, "2000-01-01" },
        // A date line wins over an earlier line; without one, the first date.
        { { u"Bill 12/03/2024"_s, u"Date: 15/03/2024"_s }, "2024-03-15" },
        { { u"Bill 12/03/2024"_s, u"x 15/03/2024"_s }, "2024-03-12" },
        { { u"Bill 12/03/2024"_s, u"Bill Dt 15/03/2024"_s }, "2024-03-15" },
        { { u"x 10/03/2024"_s, u"Bandwidth 12/03/2024"_s }, "2024-03-12" },
        // An unacceptable date on a date line does not block a later one.
        { { u"Date: 01/04/2024"_s, u"x 10/03/2024"_s, u"Date 11/03/2024"_s }, "2024-03-11" },
        // Within a line, the forms' order: the year-first date is taken.
        { { u"Date: 15/03/2024 Due 2024-03-19"_s }, "2024-03-19" },
        { { u"No date here"_s }, "none" },
        { {}, "none" },
    };
    for (const auto& [lines, expected] : rows)
        EXPECT_EQ(isoDay(ReceiptParser::date(lines, DateOrder::dmy, today)), expected)
            << lines.join(u" | "_s).toStdString();
    EXPECT_EQ(isoDay(ReceiptParser::date({ u"Date: 03/15/2024"_s }, DateOrder::mdy, today)), "2024-03-15");
    EXPECT_EQ(isoDay(ReceiptParser::date({ u"Date: 15/03/2024"_s }, DateOrder::mdy, today)), "none");
}

TEST(ReceiptDates, MatchesReadsThreeDecimalIntegersPerMatch)
{
    const QRegularExpression pattern(
        uR"(([+-]?\d+)/(\d+)(?:/(\d+))?)"_s, QRegularExpression::UseUnicodePropertiesOption);
    // Two numbers only, a group outside 64 bits, and digits of another script drop their match.
    const QList<QList<qint64>> expected = { { 1, 2, 3 }, { -4, 5, 6 }, { 7, 8, 9 } };
    EXPECT_EQ(ReceiptParser::matches(pattern, u"1/2/3 -4/5/6 10/11 99999999999999999999/1/2 ٣/4/5 +7/8/9"_s), expected);
    EXPECT_EQ(ReceiptParser::matches(QRegularExpression(uR"((\d+)/(\d+)/(\d+))"_s), u"1/2/3"_s).size(), 1);
    EXPECT_TRUE(ReceiptParser::matches(QRegularExpression(u"(\\d+"_s), u"1/2/3"_s).isEmpty());
    const QRegularExpression largest(uR"((-?\d+)/(-?\d+)/(-?\d+))"_s);
    EXPECT_EQ(ReceiptParser::matches(largest, u"9223372036854775807/-9223372036854775808/0"_s),
        (QList<QList<qint64>> { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 0 } }));
    EXPECT_TRUE(ReceiptParser::matches(largest, u"9223372036854775808/1/2"_s).isEmpty());
}

TEST(ReceiptPatterns, GivesTheClassesTheirUnicodeMeaning)
{
    const QRegularExpression space = ReceiptPatterns::compile(uR"(^a\sb[\s,]c$)"_s);
    EXPECT_TRUE(space.match(u"a\u00A0b\u2009c"_s).hasMatch());
    EXPECT_TRUE(space.match(u"a\tb,c"_s).hasMatch());
    EXPECT_FALSE(space.match(u"a_b c"_s).hasMatch());
    const QRegularExpression word = ReceiptPatterns::compile(uR"(\btax\b)"_s);
    EXPECT_TRUE(word.match(u"sales tax 5"_s).hasMatch());
    EXPECT_TRUE(word.match(u"tax"_s).hasMatch());
    EXPECT_FALSE(word.match(u"taxable"_s).hasMatch());
    EXPECT_FALSE(word.match(u"éditax"_s).hasMatch());
    EXPECT_FALSE(word.match(u"tax_"_s).hasMatch());
    EXPECT_TRUE(ReceiptPatterns::compile(uR"(^\w+$)"_s).match(u"नमस्ते_२"_s).hasMatch());
    EXPECT_TRUE(ReceiptPatterns::compile(uR"(^\d$)"_s).match(u"٣"_s).hasMatch());
    // Escapes other than \s, \w and \b, and \b inside brackets (a backspace), pass through.
    EXPECT_EQ(ReceiptPatterns::translated(uR"(\d\.\$[\b])"_s), uR"(\d\.\$[\b])"_s);
}

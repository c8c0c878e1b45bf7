/*
 * Pins how written dates become calendar days, first through BankImport::parseDate and then
 * through the QIF, CSV and JSON readers. Each call is handed its own today, so the two-digit years
 * expected here do not drift as the real clock moves on. The reader tests repeat a few of the same
 * dates to show that each reader passes that day on to the date parsing.
 */
#include "BankImport/BankImport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(StatementDate, ReadsYearFirstThenAsTheReceiptReaderDoes)
{
    struct Case {
        QString text;
        DateOrder order;
        const char* expected; // empty: no date
    };
    // The two orders are not treated alike when the text contradicts them: 13/03/2024 read
    // month-first gives no date, while 03/15/2024 read day-first falls back to 15 March.
    // Year-first rows expect the same day whichever order is passed.
    const Case cases[] = {
        { u"  2024-03-05  "_s, DateOrder::dmy, "2024-03-05" },
        { u"2024-03-05"_s, DateOrder::mdy, "2024-03-05" },
        { u"\t2024-03-05\t"_s, DateOrder::ymd, "2024-03-05" },
        { u"2024-03-05 10:15"_s, DateOrder::dmy, "2024-03-05" },
        { u"2024-03-05T10:15:00+05:30"_s, DateOrder::mdy, "2024-03-05" },
        // Fewer than ten characters: not the year 12 but a day-first date with a two-digit year.
        { u"12-03-05"_s, DateOrder::dmy, "2005-03-12" },
        // Two-digit years within the hundred years that end twenty years after today (2025-06-15).
        { u"01/01/95"_s, DateOrder::dmy, "1995-01-01" },
        { u"01/01/45"_s, DateOrder::mdy, "2045-01-01" },
        { u"01/01/46"_s, DateOrder::dmy, "1946-01-01" },
        { u"2024-02-30"_s, DateOrder::dmy, "" },
        { u"2024-02-29"_s, DateOrder::dmy, "2024-02-29" },
        { u"05/03/2024"_s, DateOrder::dmy, "2024-03-05" },
        { u"05/03/2024"_s, DateOrder::mdy, "2024-05-03" },
        { u"13/03/2024"_s, DateOrder::mdy, "" },
        { u"03/15/2024"_s, DateOrder::dmy, "2024-03-15" }, // the second number cannot be a month
        { u"1 Apr 2024"_s, DateOrder::mdy, "2024-04-01" },
        { u"March 5, 2024"_s, DateOrder::dmy, "2024-03-05" },
        { u"05-MAR-24"_s, DateOrder::dmy, "2024-03-05" },
        { u"2024/03/05"_s, DateOrder::dmy, "2024-03-05" },
        { u""_s, DateOrder::dmy, "" },
        { u"   \t "_s, DateOrder::dmy, "" },
        { u"Opening balance"_s, DateOrder::dmy, "" },
    };
    for (const Case& row : cases) {
        // With this today the window runs from 1946 to 2045, which is why 45 and 46 land a century
        // apart.
        const std::optional<Day> day = BankImport::parseDate(row.text, row.order, Day(2025, 6, 15));
        // A missing day becomes an empty string, so rows with and without a date share one
        // comparison.
        EXPECT_EQ(day ? day->iso().toStdString() : std::string(), row.expected) << row.text.toStdString();
    }
}

TEST(StatementDate, ReadersReadTwoDigitYearsNearToday)
{
    // From 2026 the window ends in 2046, so 45 reads as 2045 and 95 falls back to 1995.
    const Day today(2026, 1, 10);
    const BankImport::Parsed qif = BankImport::qif(
        u"!Type:Bank\nD01/01/95\nT-5\n^\nD1/31'45\nT-6\n^\n"_s, DateOrder::mdy, Currency::inr(), today);
    ASSERT_EQ(qif.transactions.size(), 2);
    EXPECT_EQ(qif.transactions[0].date, Day(1995, 1, 1));
    EXPECT_EQ(qif.transactions[1].date, Day(2045, 1, 31));

    // 15/03/24 is a date only when the day comes first, so this row also shows that the order
    // reaches the CSV reader.
    const BankImport::Parsed csv = BankImport::csv(
        u"Date,Description,Amount\n01/01/95,Old,10\n15/03/24,New,10\n"_s, DateOrder::dmy, Currency::inr(), today);
    ASSERT_EQ(csv.transactions.size(), 2);
    EXPECT_EQ(csv.transactions[0].date, Day(1995, 1, 1));
    EXPECT_EQ(csv.transactions[1].date, Day(2024, 3, 15));

    const BankImport::Parsed json
        = BankImport::gridformJSON(R"([{"date": "01-01-95", "amount": "10"}])", DateOrder::dmy, Currency::inr(), today);
    ASSERT_EQ(json.transactions.size(), 1);
    EXPECT_EQ(json.transactions[0].date, Day(1995, 1, 1));
}

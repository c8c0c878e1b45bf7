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
    const Case cases[] = {
        { u"  2024-03-05  "_s, DateOrder::dmy, "2024-03-05" },
        { u"2024-03-05"_s, DateOrder::mdy, "2024-03-05" },
        { u"\t2024-03-05\t"_s, DateOrder::ymd, "2024-03-05" },
        { u"2024-03-05 10:15"_s, DateOrder::dmy, "2024-03-05" },
        { u"2024-03-05T10:15:00+05:30"_s, DateOrder::mdy, "2024-03-05" },
        // Fewer than ten characters: not the year 12 but a day-first date with a two-digit year.
        { u"12-03-05"_s, DateOrder::dmy, "2005-03-12" },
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
        const std::optional<Day> day = BankImport::parseDate(row.text, row.order);
        EXPECT_EQ(day ? day->iso().toStdString() : std::string(), row.expected) << row.text.toStdString();
    }
}

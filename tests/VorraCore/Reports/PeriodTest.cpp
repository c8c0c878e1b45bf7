/*
 * Checks the calendar arithmetic of Period, the labels it shows, and the texts of IncomeBasis. The
 * factories fy, month and quarter turn a year or any day into a first and a last day, both of
 * which belong to the period. MonthRow is tested here for its profit and its ID.
 */
#include "ReportsTestSupport.h"

using namespace ReportsTest;

TEST(Period, FinancialYearMonthAndQuarterBounds)
{
    struct Case {
        Period got;
        Period expected;
    };
    // The second argument of quarter is the month the financial year starts in: with 4, 15
    // February 2025 falls in January to March. The February cases cover the century rule: 2000 has
    // a 29th, 2100 has not.
    const QList<Case> cases = {
        { Period::fy({ 2024, 4 }), { { 2024, 4, 1 }, { 2025, 3, 31 } } },
        { Period::fy({ 2024, 1 }), { { 2024, 1, 1 }, { 2024, 12, 31 } } },
        { Period::month({ 2024, 2, 17 }), { { 2024, 2, 1 }, { 2024, 2, 29 } } },
        { Period::month({ 2100, 2, 1 }), { { 2100, 2, 1 }, { 2100, 2, 28 } } },
        { Period::month({ 2000, 2, 28 }), { { 2000, 2, 1 }, { 2000, 2, 29 } } },
        { Period::month({ 2024, 11, 30 }), { { 2024, 11, 1 }, { 2024, 11, 30 } } },
        { Period::quarter({ 2025, 2, 15 }, 4), { { 2025, 1, 1 }, { 2025, 3, 31 } } },
        { Period::quarter({ 2024, 4, 5 }, 4), { { 2024, 4, 1 }, { 2024, 6, 30 } } },
        { Period::quarter({ 2024, 6, 30 }, 4), { { 2024, 4, 1 }, { 2024, 6, 30 } } },
        { Period::quarter({ 2024, 12, 31 }, 4), { { 2024, 10, 1 }, { 2024, 12, 31 } } },
        { Period::quarter({ 2024, 3, 31 }, 4), { { 2024, 1, 1 }, { 2024, 3, 31 } } },
        { Period::quarter({ 2024, 8, 9 }, 1), { { 2024, 7, 1 }, { 2024, 9, 30 } } },
        // A year starting in November: its first quarter runs over the turn of the calendar year.
        { Period::quarter({ 2025, 1, 20 }, 11), { { 2024, 11, 1 }, { 2025, 1, 31 } } },
        { Period::quarter({ 2025, 2, 1 }, 11), { { 2025, 2, 1 }, { 2025, 4, 30 } } },
        { Period::quarter({ 2024, 12, 20 }, 11), { { 2024, 11, 1 }, { 2025, 1, 31 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.expected.from.iso().toStdString();
}

TEST(Period, ContainsBothEndsAndNothingWhenReversed)
{
    const Period year = fy2024();
    EXPECT_TRUE(year.contains({ 2024, 4, 1 }));
    EXPECT_TRUE(year.contains({ 2025, 3, 31 }));
    EXPECT_FALSE(year.contains({ 2024, 3, 31 }));
    EXPECT_FALSE(year.contains({ 2025, 4, 1 }));
    // The constructor keeps the ends as given and does not swap them, so such a period contains
    // nothing, not even its own start.
    const Period reversed({ 2024, 5, 1 }, { 2024, 4, 1 });
    EXPECT_FALSE(reversed.contains({ 2024, 4, 15 }));
    EXPECT_FALSE(reversed.contains({ 2024, 5, 1 }));
}

TEST(Period, Labels)
{
    // Only a period covering exactly one calendar month is labelled by the month's name. One day
    // less at either end, as in the two April cases below, gives the dates instead.
    EXPECT_EQ(Period::month({ 2024, 2, 10 }).label(), u"February 2024"_s);
    EXPECT_EQ(fy2024().label(), u"1 Apr 2024 \u2013 31 Mar 2025"_s);
    EXPECT_EQ(Period({ 2024, 4, 1 }, { 2024, 4, 29 }).label(), u"1 Apr 2024 \u2013 29 Apr 2024"_s);
    EXPECT_EQ(Period({ 2024, 4, 2 }, { 2024, 4, 30 }).label(), u"2 Apr 2024 \u2013 30 Apr 2024"_s);
}

TEST(Period, IncomeBasisTextsAndMonthRow)
{
    EXPECT_EQ(allCases<IncomeBasis>(), QList<IncomeBasis>({ IncomeBasis::accrual, IncomeBasis::cash }));
    EXPECT_EQ(rawValue(IncomeBasis::accrual), u"accrual"_s);
    EXPECT_EQ(title(IncomeBasis::accrual), u"By invoice date"_s);
    EXPECT_EQ(title(IncomeBasis::cash), u"By payment received"_s);
    EXPECT_EQ(fromRawValue<IncomeBasis>(u"cash"), IncomeBasis::cash);
    // The stored text must match exactly, capitals included; otherwise there is no value rather
    // than a default.
    EXPECT_EQ(fromRawValue<IncomeBasis>(u"Cash"), std::nullopt);
    const MonthRow row { { 2024, 4, 1 }, 500, 800 };
    // Profit is income less expenses, 500 - 800, so a loss is negative.
    EXPECT_EQ(row.profit(), -300);
    EXPECT_EQ(row.id(), u"2024-04"_s);
}

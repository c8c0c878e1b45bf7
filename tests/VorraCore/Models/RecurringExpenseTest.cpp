/*
 * Checks how a repeating expense moves from one due day to the next, and what a new schedule takes
 * from its start. The anchor, the wanted day of the month, is kept apart from the next date, so
 * next() can shorten a day for a short month and return to the full one later.
 */
#include "Models/RecurringExpense.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Frequency, NextDayStartsAgainFromTheAnchor)
{
    const struct {
        // Weekly steps add seven days and ignore the anchor. The others step by months and fit the
        // anchor to the month reached: January 31 gives February 29, and from there anchor 31
        // gives March 31, not March 29.
        Frequency frequency;
        Day after;
        qint64 anchor;
        Day expected;
    } rows[] = {
        { Frequency::weekly, Day(2024, 12, 28), 3, Day(2025, 1, 4) },
        { Frequency::weekly, Day(2024, 12, 28), 31, Day(2025, 1, 4) },
        { Frequency::monthly, Day(2024, 1, 31), 31, Day(2024, 2, 29) },
        { Frequency::monthly, Day(2024, 2, 29), 31, Day(2024, 3, 31) },
        { Frequency::monthly, Day(2024, 4, 30), 31, Day(2024, 5, 31) },
        { Frequency::monthly, Day(2023, 1, 31), 31, Day(2023, 2, 28) },
        { Frequency::monthly, Day(2024, 3, 20), 5, Day(2024, 4, 5) },
        { Frequency::monthly, Day(2024, 12, 15), 15, Day(2025, 1, 15) },
        { Frequency::quarterly, Day(2024, 11, 30), 30, Day(2025, 2, 28) },
        { Frequency::yearly, Day(2024, 2, 29), 29, Day(2025, 2, 28) },
        { Frequency::yearly, Day(2027, 2, 28), 29, Day(2028, 2, 29) },
        // An anchor below 1 (only from a hand-edited file) counts as 1, never day 0 or less.
        { Frequency::monthly, Day(2024, 1, 15), 0, Day(2024, 2, 1) },
        { Frequency::monthly, Day(2024, 1, 15), -3, Day(2024, 2, 1) },
        // Month counts far out of range neither overflow nor give a month outside 1 to 12.
        { Frequency::yearly, Day(std::numeric_limits<qint64>::max(), 12, 1), 1,
            Day(std::numeric_limits<qint64>::max(), 12, 1) },
        { Frequency::monthly, Day(-1, 12, 31), 31, Day(0, 1, 31) },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(next(row.frequency, row.after, row.anchor), row.expected)
            << rawValue(row.frequency).toStdString() << ' ' << row.after.iso().toStdString() << ' ' << row.anchor;
    }
}

TEST(RecurringExpense, NewScheduleIsAnchoredOnItsStart)
{
    Expense expense(Day(2024, 5, 31));
    expense.vendor = u"Hosting"_s;
    const RecurringExpense schedule(expense, Frequency::monthly, Day(2024, 5, 31));
    // The anchor comes from the start day, and that start is itself the first due day, not one
    // month later.
    EXPECT_EQ(schedule.anchorDay, 31);
    EXPECT_EQ(schedule.nextDate, Day(2024, 5, 31));
    EXPECT_EQ(schedule.endDate, std::nullopt);
    EXPECT_FALSE(schedule.paused);
    EXPECT_EQ(schedule.template_, expense);

    const RecurringExpense leap(expense, Frequency::monthly, Day(2024, 2, 29));
    EXPECT_EQ(leap.anchorDay, 29);
    // Stepping from February 29 with anchor 29 gives March 29: the anchor is a day number, not
    // "the last of the month".
    EXPECT_EQ(next(leap.frequency, leap.nextDate, leap.anchorDay), Day(2024, 3, 29));
    EXPECT_EQ(next(leap.frequency, Day(2025, 1, 29), leap.anchorDay), Day(2025, 2, 28));

    // Equality and the hash must both take in the nested template, so a change to its amount alone
    // shows.
    RecurringExpense changed = schedule;
    changed.template_.amount = 5;
    EXPECT_NE(changed, schedule);
    EXPECT_NE(qHash(changed), qHash(schedule));
}

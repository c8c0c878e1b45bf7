/*
 * Sets up books with one or more expense schedules, calls runRecurring for a chosen day and checks
 * three results: the count returned, the expenses appended to the library, and the next date each
 * schedule is left with. That next date is the state that ties runs together, since a run starts
 * from it and moves it forward. Two helpers keep the cases short: one builds a schedule from a
 * rule and a start date, the other reduces expenses to their dates. The cases cover month ends,
 * repeated runs, copied fields, the limit on one run, and end dates and pauses.
 */
#include "Books/Recurring.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// The amount is in minor units, and the start date serves both as the expense's date and as the
// first due date. The anchor day is set after construction so that a case can give one that
// differs from the start date, such as start 30 November with anchor 31.
RecurringExpense schedule(Frequency frequency, const Day& start, qint64 anchorDay)
{
    Expense rent(start);
    rent.vendor = u"Landlord"_s;
    rent.amount = 2'500'000;
    RecurringExpense recurring(rent, frequency, start);
    recurring.anchorDay = anchorDay;
    return recurring;
}

QList<Day> datesOf(const RecordList<Expense>& expenses)
{
    QList<Day> dates;
    for (const Expense& expense : expenses)
        dates.append(expense.date);
    return dates;
}

} // namespace

// Monthly and longer steps work out each date from the anchor day, cut to the length of the month,
// and not from the date before it. So anchor 31 gives 31 January, 28 February and then 31 March
// again; stepping from the 28th would stay there. The first copy falls on the start date even
// where the anchor differs, as in the row from 15 January with anchor 0.
TEST(Recurring, AnchorDaysAcrossMonthEndsAndLeapYears)
{
    struct Row {
        Frequency frequency;
        Day start;
        qint64 anchorDay;
        Day today;
        QList<Day> made;
        Day nextDate;
    };
    // Today counts as due, so the row whose today is 30 March makes the copy of that day. The
    // weekly row adds seven days and pays no heed to the anchor: 25 December is followed by 1
    // January.
    const Row rows[] = {
        { Frequency::monthly, Day(2025, 1, 31), 31, Day(2025, 4, 29),
            { Day(2025, 1, 31), Day(2025, 2, 28), Day(2025, 3, 31) }, Day(2025, 4, 30) },
        { Frequency::monthly, Day(2024, 1, 31), 31, Day(2024, 4, 29),
            { Day(2024, 1, 31), Day(2024, 2, 29), Day(2024, 3, 31) }, Day(2024, 4, 30) },
        { Frequency::monthly, Day(2024, 11, 30), 30, Day(2025, 3, 30),
            { Day(2024, 11, 30), Day(2024, 12, 30), Day(2025, 1, 30), Day(2025, 2, 28), Day(2025, 3, 30) },
            Day(2025, 4, 30) },
        { Frequency::quarterly, Day(2024, 11, 30), 31, Day(2025, 8, 31),
            { Day(2024, 11, 30), Day(2025, 2, 28), Day(2025, 5, 31), Day(2025, 8, 31) }, Day(2025, 11, 30) },
        { Frequency::yearly, Day(2024, 2, 29), 29, Day(2028, 2, 29),
            { Day(2024, 2, 29), Day(2025, 2, 28), Day(2026, 2, 28), Day(2027, 2, 28), Day(2028, 2, 29) },
            Day(2029, 2, 28) },
        { Frequency::weekly, Day(2024, 12, 25), 25, Day(2025, 1, 15),
            { Day(2024, 12, 25), Day(2025, 1, 1), Day(2025, 1, 8), Day(2025, 1, 15) }, Day(2025, 1, 22) },
        // An anchor below 1 (a hand-edited file) falls on the first of the month, never on day 0.
        { Frequency::monthly, Day(2024, 1, 15), 0, Day(2024, 3, 1),
            { Day(2024, 1, 15), Day(2024, 2, 1), Day(2024, 3, 1) }, Day(2024, 4, 1) },
        { Frequency::monthly, Day(2025, 6, 16), 16, Day(2025, 6, 15), {}, Day(2025, 6, 16) }, // due tomorrow
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start.iso().toStdString() + " to " + row.today.iso().toStdString());
        Library library;
        library.recurring = { schedule(row.frequency, row.start, row.anchorDay) };
        EXPECT_EQ(runRecurring(library, row.today), row.made.size());
        EXPECT_EQ(datesOf(library.expenses), row.made);
        EXPECT_EQ(library.recurring[0].nextDate, row.nextDate);
    }
}

// The saved next date is what prevents duplicates. The first run makes January to March and leaves
// 30 April, so a second run on 29 April finds nothing due, and one on 30 April makes just that
// copy.
TEST(Recurring, NextRunContinuesAndDueCopiesAreMadeOnce)
{
    Library library;
    library.recurring = { schedule(Frequency::monthly, Day(2025, 1, 31), 31) };
    EXPECT_EQ(runRecurring(library, Day(2025, 4, 29)), 3);
    EXPECT_EQ(runRecurring(library, Day(2025, 4, 29)), 0);
    EXPECT_EQ(runRecurring(library, Day(2025, 4, 30)), 1);
    EXPECT_EQ(runRecurring(library, Day(2025, 4, 30)), 0);
    EXPECT_EQ(library.expenses.size(), 4);
    EXPECT_EQ(library.expenses.last().date, Day(2025, 4, 30));
    EXPECT_EQ(library.recurring[0].nextDate, Day(2025, 5, 31));
}

TEST(Recurring, CopiesRepeatTheTemplateAsNewExpenses)
{
    Library library;
    const Expense existing(Day(2024, 1, 1));
    library.expenses = { existing };
    RecurringExpense rent = schedule(Frequency::monthly, Day(2025, 4, 1), 1);
    // A reference, so the fields set below land in the schedule itself; they must be set before
    // the schedule is copied into the library.
    Expense& tmpl = rent.template_;
    tmpl.categoryID = QUuid::createUuid();
    tmpl.clientID = QUuid::createUuid();
    tmpl.billable = true;
    tmpl.currency = u"USD"_s;
    tmpl.rateMicros = 83'000'000;
    tmpl.tax = 100;
    tmpl.taxSplit = { 50, 50, 0, 0 };
    tmpl.notes = u"Office rent"_s;
    tmpl.attachments = { Attachment(u"Receipts/2025-04/rent.pdf"_s, u"rent.pdf"_s) };
    tmpl.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    // Links of the expense the schedule was made from belong to that expense alone.
    tmpl.rebilledInvoiceID = QUuid::createUuid();
    tmpl.bankTxnID = QUuid::createUuid();
    library.recurring = { rent };

    // The creation time comes from the clock during the run, not from the day passed in, so the
    // test can only fence it between two readings.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(runRecurring(library, Day(2025, 6, 15)), 3);
    const QDateTime after = QDateTime::currentDateTimeUtc();

    ASSERT_EQ(library.expenses.size(), 4);
    EXPECT_EQ(library.expenses[0], existing);
    QSet<QUuid> ids;
    for (qsizetype i = 1; i < library.expenses.size(); ++i) {
        const Expense& copy = library.expenses[i];
        ids.insert(copy.id);
        EXPECT_NE(copy.id, tmpl.id);
        // Index 0 holds the expense that was there before, so i = 1 is April, 2 is May and 3 is
        // June.
        EXPECT_EQ(copy.date, Day(2025, 3 + i, 1));
        EXPECT_EQ(copy.recurringID, rent.id);
        EXPECT_TRUE(copy.attachments.isEmpty());
        EXPECT_GE(copy.createdAt, before);
        EXPECT_LE(copy.createdAt, after);
        EXPECT_FALSE(copy.rebilledInvoiceID);
        EXPECT_FALSE(copy.bankTxnID);
        // Start from the template and change just the fields a copy may differ in. A field the run
        // fails to carry over then shows up here without a check of its own.
        Expense expected = tmpl;
        expected.id = copy.id;
        expected.date = copy.date;
        expected.recurringID = rent.id;
        expected.attachments.clear();
        expected.createdAt = copy.createdAt;
        expected.rebilledInvoiceID.reset();
        expected.bankTxnID.reset();
        EXPECT_EQ(copy, expected);
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(library.recurring[0].template_, tmpl); // the template itself is untouched
}

// A run makes at most 400 copies for one schedule, then goes on to the next: 400 weekly ones plus
// 1 May and 1 June give 402. The rest stays due and is made by a later run.
TEST(Recurring, AtMostFourHundredPerScheduleAndRun)
{
    Library library;
    const Day start(2012, 1, 2);
    library.recurring = { schedule(Frequency::weekly, start, 2), schedule(Frequency::monthly, Day(2025, 5, 1), 1) };
    EXPECT_EQ(runRecurring(library, Day(2025, 6, 15)), 402);
    const Day afterFirstRun = start.addingDays(400 * 7);
    EXPECT_EQ(library.recurring[0].nextDate, afterFirstRun);
    EXPECT_LT(afterFirstRun, Day(2025, 6, 15)); // still due
    EXPECT_EQ(library.expenses[399].date, start.addingDays(399 * 7));
    EXPECT_EQ(library.expenses[400].date, Day(2025, 5, 1)); // the next schedule after the first

    // Whole weeks from the saved date to 15 June 2025, plus one for the copy due on the saved date
    // itself. From 2 September 2019 that is 2113 days, and 2113 / 7 + 1 gives 302. The monthly
    // schedule already stands at 1 July and adds nothing.
    const qint64 remaining = afterFirstRun.daysUntil(Day(2025, 6, 15)) / 7 + 1;
    // With 400 or more left, the limit would cut in again and the count below would not hold.
    ASSERT_LT(remaining, 400);
    EXPECT_EQ(runRecurring(library, Day(2025, 6, 15)), remaining);
    EXPECT_GT(library.recurring[0].nextDate, Day(2025, 6, 15));
}

TEST(Recurring, EndDateAndPause)
{
    Library library;
    // An end date is inclusive: one equal to the next date still allows that copy, after which the
    // next date moves on past the end.
    RecurringExpense endsOnNext = schedule(Frequency::monthly, Day(2025, 3, 10), 10);
    endsOnNext.endDate = Day(2025, 3, 10);
    RecurringExpense ended = schedule(Frequency::monthly, Day(2025, 3, 10), 10);
    ended.endDate = Day(2025, 3, 9);
    RecurringExpense paused = schedule(Frequency::monthly, Day(2025, 3, 10), 10);
    paused.paused = true;
    RecurringExpense endsMidway = schedule(Frequency::monthly, Day(2025, 1, 10), 10);
    endsMidway.endDate = Day(2025, 3, 1);
    library.recurring = { endsOnNext, ended, paused, endsMidway };

    EXPECT_EQ(runRecurring(library, Day(2025, 6, 15)), 3);
    // Copies are appended schedule by schedule and not sorted by date, hence March before January.
    EXPECT_EQ(datesOf(library.expenses), (QList<Day> { Day(2025, 3, 10), Day(2025, 1, 10), Day(2025, 2, 10) }));
    EXPECT_EQ(library.recurring[0].nextDate, Day(2025, 4, 10));
    // A schedule that has ended or is paused is left exactly as it was; not even its next date
    // moves.
    EXPECT_EQ(library.recurring[1], ended);
    EXPECT_EQ(library.recurring[2], paused);
    EXPECT_EQ(library.recurring[3].nextDate, Day(2025, 3, 10));
    EXPECT_EQ(library.recurring.size(), 4); // schedules past their end stay
}

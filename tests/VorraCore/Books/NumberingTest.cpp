/*
 * Checks how a number pattern, a date and a counter become a printed document number, and under
 * which period key that counter is kept. Both results come from the same pattern and date: format
 * fills in the tokens, while periodKey picks the span after which counting starts afresh. Preview
 * joins the two by looking up a series' stored counter under the key and formatting it.
 */
#include "Books/Numbering.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Numbering, NumberAndPeriodKeyTable)
{
    struct Row {
        QString pattern;
        Day date;
        // Padded with zeros to the number of # signs but never cut: 7 in {###} gives 007, while
        // 1234 stays 1234.
        qint64 counter;
        // The month in which the financial year starts. With 4, February 2026 still belongs to
        // 25-26; with 1 the year matches the calendar and {FY} prints 2025.
        qint64 fyStart;
        QString number;
        // {FY} decides first, then a year together with {MM}, then a year alone. A month without a
        // year gives the key "all", so such a counter never restarts.
        QString key;
    };
    // Just the first counter token is filled in, so A{##}B{###} with 5 gives A05B{###}. A pattern
    // without a complete one gets the counter at its end, as CN- becomes CN-42.
    const Row rows[] = {
        // The worked examples.
        { u"INV/{FY}/{###}"_s, { 2025, 5, 10 }, 7, 4, u"INV/25-26/007"_s, u"25-26"_s },
        { u"INV/{FY}/{###}"_s, { 2026, 2, 1 }, 1234, 4, u"INV/25-26/1234"_s, u"25-26"_s },
        { u"INV/{FY}/{###}"_s, { 2026, 4, 1 }, 1, 4, u"INV/26-27/001"_s, u"26-27"_s },
        { u"EST-{YYYY}{MM}-{####}"_s, { 2025, 5, 10 }, 42, 4, u"EST-202505-0042"_s, u"2025-05"_s },
        { u"{YY}/{#}"_s, { 2025, 5, 10 }, 42, 4, u"25/42"_s, u"2025"_s },
        { u"CN-"_s, { 2025, 5, 10 }, 42, 4, u"CN-42"_s, u"all"_s },
        { u"INV-{MM}-{##}"_s, { 2025, 5, 10 }, 3, 4, u"INV-05-03"_s, u"all"_s },
        { u"INV/{FY}/{###}"_s, { 2025, 5, 10 }, 7, 1, u"INV/2025/007"_s, u"2025"_s },
        // Financial-year edges.
        { u"{FY}/{#}"_s, { 2026, 3, 31 }, 1, 4, u"25-26/1"_s, u"25-26"_s },
        { u"{FY}/{#}"_s, { 2026, 4, 1 }, 1, 4, u"26-27/1"_s, u"26-27"_s },
        { u"{FY}/{#}"_s, { 2009, 12, 1 }, 1, 4, u"09-10/1"_s, u"09-10"_s },
        { u"{FY}/{#}"_s, { 2099, 5, 1 }, 1, 4, u"99-00/1"_s, u"99-00"_s },
        // The financial year wins over the month, which is still printed.
        { u"{FY}-{MM}-{##}"_s, { 2025, 5, 10 }, 3, 4, u"25-26-05-03"_s, u"25-26"_s },
        // The calendar year, not the financial year; {YYYY} before {YY}.
        { u"{YYYY}/{YY}/{#}"_s, { 2026, 2, 1 }, 9, 4, u"2026/26/9"_s, u"2026"_s },
        { u"{YY}{MM}{#}"_s, { 2005, 1, 1 }, 9, 4, u"05019"_s, u"2005-01"_s },
        // Counter widths and tokens.
        { u"A{#}"_s, { 2025, 5, 10 }, 1000, 4, u"A1000"_s, u"all"_s },
        { u"A{###}"_s, { 2025, 5, 10 }, 1000, 4, u"A1000"_s, u"all"_s },
        { u"A{##}B{###}"_s, { 2025, 5, 10 }, 5, 4, u"A05B{###}"_s, u"all"_s },
        { u"A{}{x#}{##"_s, { 2025, 5, 10 }, 5, 4, u"A{}{x#}{##5"_s, u"all"_s },
        { u"{{##}}"_s, { 2025, 5, 10 }, 5, 4, u"{05}"_s, u"all"_s },
        { QString(), { 2025, 5, 10 }, 42, 4, u"42"_s, u"all"_s },
        // A number keeps the blanks its pattern holds and nothing unseen, as the books keep it.
        { u"INV {FY}\u200B {###}"_s, { 2025, 5, 10 }, 7, 4, u"INV 25-26 007"_s, u"25-26"_s },
        // Other cases are not tokens.
        { u"{fy}/{yyyy}/{mm}/{#}"_s, { 2025, 5, 10 }, 4, 4, u"{fy}/{yyyy}/{mm}/4"_s, u"all"_s },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Numbering::format(row.pattern, row.counter, row.date, row.fyStart), row.number)
            << row.pattern.toStdString();
        EXPECT_EQ(Numbering::periodKey(row.pattern, row.date, row.fyStart), row.key) << row.pattern.toStdString();
    }
}

// A preview shows the counter stored for the period of the given date, or 1 if that period has
// none yet. 10 March 2025 falls before April and so reads the 99 kept for 24-25.
TEST(Numbering, PreviewUsesTheStoredCounterOfThePeriod)
{
    NumberSeries series(DocKind::invoice, u"Invoices"_s, u"INV/{FY}/{###}"_s);
    EXPECT_EQ(Numbering::preview(series, { 2025, 5, 10 }, 4), u"INV/25-26/001"_s);
    series.next.insert(u"25-26"_s, 12);
    series.next.insert(u"24-25"_s, 99);
    EXPECT_EQ(Numbering::preview(series, { 2025, 5, 10 }, 4), u"INV/25-26/012"_s);
    EXPECT_EQ(Numbering::preview(series, { 2025, 3, 10 }, 4), u"INV/24-25/099"_s);
    EXPECT_EQ(Numbering::preview(series, { 2026, 4, 1 }, 4), u"INV/26-27/001"_s);
}

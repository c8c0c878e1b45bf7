#include "Receipts/ReceiptParser.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// About 1 MB of text built to make a careless pattern rescan long runs from every position: runs
// of digits, letters, blanks and separators, comma chains, and near-misses of every form.
QStringList hostileLines()
{
    constexpr qsizetype kRun = 60'000;
    return {
        u"1"_s.repeated(kRun) + u" x %"_s,
        u"jan"_s.repeated(kRun / 3) + u" 5, 20"_s,
        u"5 "_s + u"-"_s.repeated(kRun) + u"x"_s,
        u"mar"_s + u" "_s.repeated(kRun) + u"5"_s + u"\u00A0"_s.repeated(kRun) + u"x"_s,
        u"1,"_s.repeated(kRun / 2),
        u"1"_s + u",234"_s.repeated(kRun / 4) + u"5"_s,
        u"9"_s.repeated(kRun) + u"."_s + u"9"_s.repeated(kRun),
        u"1 "_s.repeated(kRun / 2) + u"%"_s,
        u"12/"_s.repeated(kRun / 3),
        u"2024-03-1"_s.repeated(kRun / 9),
        u"ABCDE12345"_s.repeated(kRun / 10),
        u"Rs."_s.repeated(kRun / 3) + u"5"_s,
        u"Total "_s.repeated(kRun / 6) + u"9"_s,
        u"tax "_s.repeated(kRun / 4) + u"1.00"_s,
        u"1st "_s.repeated(kRun / 4) + u"jan"_s,
        u"29ABCDE1234F1Z"_s.repeated(kRun / 14),
        u"x"_s + u"\u00A0"_s.repeated(kRun) + u"1"_s,
        u"-"_s.repeated(kRun) + u"1"_s,
        u"1."_s.repeated(kRun / 2),
    };
}

} // namespace

TEST(ReceiptHostileText, OneMegabyteOfHostileTextIsReadInLinearTime)
{
    const QStringList lines = hostileLines();
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size();
    ASSERT_GE(size * 2, 1'000'000);

    const Day today(2025, 6, 15);
    // Line by line, as a recognised receipt gives them, and as one long line.
    const ReceiptGuess guess = ReceiptParser::parse(lines, DateOrder::dmy, today);
    EXPECT_EQ(guess.text.size(), size + lines.size() - 1);
    const ReceiptGuess oneLine = ReceiptParser::parse({ lines.join(u' ') }, DateOrder::mdy, today);
    EXPECT_EQ(oneLine.text.size(), size + lines.size() - 1);
    ReceiptParser::dates(lines.join(u'\n'), DateOrder::dmy, Day(2025, 6, 15));
}

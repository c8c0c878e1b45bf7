/*
 * Checks the integer arithmetic under money: multiply then divide with one rounding, addition and
 * subtraction at the ends of the range, and conversion between currencies. Plain functions stop at
 * the nearest end of the 64-bit range; checked ones return no value instead.
 */
#include "Money/MoneyMath.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

TEST(MoneyMath, MulDivRoundsOnceHalvesAwayFromZero)
{
    struct Row {
        qint64 a, b, c, expected;
    };
    // The product is rounded only after dividing: 1005 × 1800 / 10000 is 180.9, so 181. In the
    // last row the product, 90 quintillion, does not fit 64 bits though the result does, so it
    // needs a wider type in between.
    const Row rows[] = {
        { 5, 1, 2, 3 },
        { -5, 1, 2, -3 },
        { 5, -1, 2, -3 },
        { -5, -1, -2, -3 },
        { 1005, 1800, 10000, 181 },
        { 250, 1800, 20000, 23 },
        { -250, 1800, 20000, -23 },
        { 1, 49, 100, 0 },
        { 1, 51, 100, 1 },
        { 1, 50, 100, 1 },
        { -1, 50, 100, -1 },
        { 9'000'000'000'000'000'000, 10, 100, 900'000'000'000'000'000 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyMath::mulDiv(row.a, row.b, row.c), row.expected) << row.a << " " << row.b << " " << row.c;
    EXPECT_EQ(MoneyMath::percent(10000, 1800), 1800);
    // Rates are in hundredths of a percent: 18% of 333 is 59.94, so 60.
    EXPECT_EQ(MoneyMath::percent(333, 1800), 60);
}

TEST(MoneyMath, ResultsBeyondTheRangeSaturate)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    EXPECT_EQ(MoneyMath::mulDiv(max, max, 1), max);
    EXPECT_EQ(MoneyMath::mulDiv(min, max, 1), min);
    // Negating the lowest value gives one more than the highest, so it stops at the highest.
    EXPECT_EQ(MoneyMath::mulDiv(min, -1, 1), max);
    EXPECT_EQ(MoneyMath::mulDiv(min, 1, -1), max);
    EXPECT_EQ(MoneyMath::mulDiv(min, min, max), max);
    // Dividing by zero gives 0 here, while the checked form below gives no value.
    EXPECT_EQ(MoneyMath::mulDiv(7, 3, 0), 0);
    // The checked product is absent exactly where the plain one saturates.
    EXPECT_EQ(MoneyMath::checkedMulDiv(max, max, 1), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedMulDiv(min, -1, 1), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedMulDiv(min, 1, 1), min);
    // The product alone is beyond the range, but only the quotient is judged, and it fits exactly.
    EXPECT_EQ(MoneyMath::checkedMulDiv(max, 1000, 1000), max);
    EXPECT_EQ(MoneyMath::checkedMulDiv(max, 1001, 1000), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedMulDiv(1'500, 333, 1000), 500);
    EXPECT_EQ(MoneyMath::checkedMulDiv(7, 3, 0), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedAdd(max, 1), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedAdd(9'000'000'000'000'000'000, 9'000'000'000'000'000'000), std::nullopt);
    EXPECT_EQ(MoneyMath::checkedAdd(2, 3), 5);
    EXPECT_EQ(MoneyMath::saturatingAdd(max, max), max);
    EXPECT_EQ(MoneyMath::saturatingSub(min, 1), min);
}

TEST(MoneyMath, RoundToWhole)
{
    // The second argument is the currency's scale, and the result stays in smallest units: 123.50
    // becomes 124.00, or 12400. At scale 1 nothing changes.
    EXPECT_EQ(MoneyMath::roundToWhole(12350, 100), 12400);
    EXPECT_EQ(MoneyMath::roundToWhole(12349, 100), 12300);
    EXPECT_EQ(MoneyMath::roundToWhole(-12350, 100), -12400);
    EXPECT_EQ(MoneyMath::roundToWhole(1235, 1), 1235);
    EXPECT_EQ(MoneyMath::roundToWhole(12345, 1000), 12000);
}

TEST(MoneyMath, Convert)
{
    const Currency inr = Currency::of(u"INR"_s);
    const Currency usd = Currency::of(u"USD"_s);
    const Currency jpy = Currency::of(u"JPY"_s);
    const Currency kwd = Currency::of(u"KWD"_s);
    // The rate is in millionths of the target currency for one whole unit of the source, and the
    // two scales are evened out as well: 1.234 dinars at 270.5 is 333.797 rupees, so 33380 paise.
    EXPECT_EQ(MoneyMath::convert(10000, usd, inr, 83'250'000), 832500);
    EXPECT_EQ(MoneyMath::convert(1000, jpy, inr, 560'000), 56000);
    EXPECT_EQ(MoneyMath::convert(1234, kwd, inr, 270'500'000), 33380);
    EXPECT_EQ(MoneyMath::convert(150, inr, jpy, 1'000'000), 2);
    EXPECT_EQ(MoneyMath::convert(149, inr, jpy, 1'000'000), 1);
    EXPECT_EQ(MoneyMath::convert(10000, usd, inr, 0), 0);
    EXPECT_EQ(MoneyMath::convert(10000, usd, inr, -83'250'000), -832500);
    // Within one currency the rate is not used, so a rate of 0 leaves the amount whole, where
    // between two currencies it gives 0.
    EXPECT_EQ(MoneyMath::convert(777, inr, inr, 0), 777);
    // No decimals into three: the product only grows, and saturates rather than wrapping.
    EXPECT_EQ(MoneyMath::convert(5, jpy, kwd, 1'000'000), 5000);
    EXPECT_EQ(MoneyMath::convert(std::numeric_limits<qint64>::max(), jpy, kwd, std::numeric_limits<qint64>::max()),
        std::numeric_limits<qint64>::max());
}

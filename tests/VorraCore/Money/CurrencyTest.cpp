/*
 * Checks the currency table, its lookup by code in any letter case, and the stand-alone entry that
 * lookup builds for a code the table lacks.
 */
#include "Money/Currency.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Currency, TableAndLookup)
{
    ASSERT_EQ(Currency::all().size(), 18);
    EXPECT_EQ(Currency::all().first().code, u"INR"_s);
    EXPECT_EQ(Currency::all().last().code, u"BDT"_s);
    EXPECT_EQ(Currency::of(u"usd"_s), Currency::all()[1]);
    EXPECT_EQ(Currency::of(u"uSd"_s).code, u"USD"_s);
    EXPECT_EQ(Currency::inr().symbol, u"\u20B9"_s);
    // The scale is the number of smallest units in one whole: 100 for two decimals, 1 for none,
    // 1000 for three.
    EXPECT_EQ(Currency::of(u"INR"_s).scale(), 100);
    EXPECT_EQ(Currency::of(u"JPY"_s).scale(), 1);
    EXPECT_EQ(Currency::of(u"KWD"_s).scale(), 1000);
    EXPECT_EQ(Currency::of(u"BHD"_s).scale(), 1000);
}

TEST(Currency, UnknownCodes)
{
    // The code is upper-cased but not trimmed, so a leading space makes it unknown.
    EXPECT_EQ(Currency::of(u" usd"_s), (Currency { u" USD"_s, 2, u" USD"_s, u" USD"_s, u"en_US"_s }));
    EXPECT_EQ(Currency::of(u"xyz"_s), (Currency { u"XYZ"_s, 2, u"XYZ"_s, u"XYZ"_s, u"en_US"_s }));
    EXPECT_EQ(Currency::of(QString()), (Currency { QString(), 2, QString(), QString(), u"en_US"_s }));
    // Equality looks beyond the code: a changed name is enough to differ.
    Currency renamed = Currency::inr();
    renamed.name = u"Rupee"_s;
    EXPECT_NE(renamed, Currency::inr());
}

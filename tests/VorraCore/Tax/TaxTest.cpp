/*
 * Pins down the GST rules as tables of inputs and expected results, from reading a GSTIN to
 * splitting the tax. The tests share no state, but their values link up: a GSTIN gives a state
 * code, defaultPOS picks one, supplyType compares two, and TaxSplit::compute turns the supply type
 * into amounts. Rates are in basis points and amounts are integers, so the rounding rules show in
 * the expected numbers.
 */
#include "Tax/GSTIN.h"
#include "Tax/IndianState.h"
#include "Tax/PlaceOfSupply.h"
#include "Tax/TaxRates.h"
#include "Tax/TaxRegime.h"
#include "Tax/TaxSplit.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Problem = GSTIN::Problem;

TEST(GSTIN, ValidatesInOrder)
{
    const std::pair<QString, std::optional<Problem>> rows[] = {
        { u"29AAAAA0000A1ZY"_s, std::nullopt },
        { u"29 aaaaa 0000 a1z y"_s, std::nullopt },
        { u"29-AAAAA-0000-A1Z-Y"_s, std::nullopt },
        { u"29AAAAA0000A1Z"_s, Problem::length },
        { u""_s, Problem::length },
        { u"29AAAAA0000A0ZY"_s, Problem::format },
        { u"29AAAAA0000A1YY"_s, Problem::format },
        { u"29AAAAA0000\u00C91ZY"_s, Problem::format },
        { u"25AAAAA0000A1ZY"_s, Problem::stateCode },
        { u"99AAAAA0000A1ZY"_s, Problem::stateCode },
        { u"29AAAAA0000A1ZX"_s, Problem::checksum },
        { GSTIN::make(u"27", u"BBBBB1111B", u'2'), std::nullopt },
        // A GSTIN is read as it is seen: the characters no one sees are neither letters nor
        // digits, and go with the separators.
        { u"29AAAAA0000A1Z\u200DY"_s, std::nullopt },
        { u"\u200B29AAAAA0000A1ZY"_s, std::nullopt },
        { u"29AAAAA0000A1ZY\uFEFF"_s, std::nullopt },
        { u"29 AAAAA\u202E 0000A1ZY"_s, std::nullopt },
        { u"29AAAAA\u00AD0000A1\u2063Z\u206EY\u3164"_s, std::nullopt },
        { u"29AAA\u0007"_s, Problem::length },
    };
    for (const auto& [text, problem] : rows) {
        EXPECT_EQ(GSTIN::validate(text), problem) << text.toStdString();
        EXPECT_EQ(GSTIN::isValid(text), !problem.has_value());
    }
}

// The GSTIN a text stands for is the 15 characters the check approved, however they were typed,
// with whatever no one sees in it; a text the check does not approve stands for none.
TEST(GSTIN, WhatATextStandsFor)
{
    // Only gstin depends on the whole check. With the wrong last character, 27AAPFU0939F1ZX stands
    // for no GSTIN but still gives state 27 and its PAN. The state needs just the first two
    // characters, so 27AAPFU gives a state and no PAN.
    const struct {
        QString text;
        std::optional<QString> gstin;
        std::optional<QString> state;
        std::optional<QString> pan;
    } rows[] = {
        { u"27AAPFU0939F1ZV"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { u"27 aapfu 0939f 1zv"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { u"27-AAPFU-0939F-1ZV"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { u"27AAPFU0939F1ZX"_s, std::nullopt, u"27"_s, u"AAPFU0939F"_s },
        { u"27AAPFU"_s, std::nullopt, u"27"_s, std::nullopt },
        { u"27AAPFU0939F1Z\u200DV"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { u"2\u200B7AAPFU0939F1ZV\uFEFF"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { u"2\u200B7AAPFU0939F1ZX"_s, std::nullopt, u"27"_s, u"AAPFU0939F"_s },
        { QString(), std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GSTIN::of(row.text), row.gstin) << row.text.toStdString();
        EXPECT_EQ(GSTIN::stateCode(row.text), row.state) << row.text.toStdString();
        EXPECT_EQ(GSTIN::pan(row.text), row.pan) << row.text.toStdString();
    }
}

TEST(GSTIN, CheckCharacterAndParts)
{
    // The standard modulo 36 check: 0-9 count 0 to 9 and A-Z 10 to 35, weighted 1, 2, 1, 2 and so
    // on, and the two base 36 digits of each product are added. Here the sum is 146, which leaves
    // 2, and 36 - 2 = 34 is Y.
    EXPECT_EQ(GSTIN::checkCharacter(u"29AAAAA0000A1Z"), QChar(u'Y'));
    EXPECT_EQ(GSTIN::checkCharacter(u"27BBBBB1111B2Z"), QChar(u'M'));
    // The input must be exactly 14 characters in upper case. Unlike validate(), this function does
    // not tidy the text first.
    EXPECT_EQ(GSTIN::checkCharacter(u"29AAAAA0000A1"), std::nullopt);
    EXPECT_EQ(GSTIN::checkCharacter(u"29AAAAA0000A1ZY"), std::nullopt);
    EXPECT_EQ(GSTIN::checkCharacter(u"29aAAAA0000A1Z"), std::nullopt);
    EXPECT_EQ(GSTIN::make(u"29", u"AAAAA0000A", u'1'), u"29AAAAA0000A1ZY"_s);
    // A one-digit state leaves 13 characters, a length checkCharacter refuses, and the result then
    // ends in 0.
    EXPECT_EQ(GSTIN::make(u"2", u"AAAAA0000A", u'1'), u"2AAAAA0000A1Z0"_s);
    EXPECT_EQ(GSTIN::stateCode(u"29AAAAA0000A1ZY"), u"29"_s);
    EXPECT_EQ(GSTIN::stateCode(u"2"), std::nullopt);
    EXPECT_EQ(GSTIN::stateCode(u"29"), u"29"_s);
    // Two digits are not enough: the code must be a known one, so 28 gives nothing while 97 does.
    EXPECT_EQ(GSTIN::stateCode(u"28ABC"), std::nullopt);
    EXPECT_EQ(GSTIN::stateCode(u"97ABC"), u"97"_s);
    EXPECT_EQ(GSTIN::pan(u"29AAAAA0000A1ZY"), u"AAAAA0000A"_s);
    EXPECT_EQ(GSTIN::pan(u"29AAAAA0000A1Z"), std::nullopt);
    EXPECT_EQ(GSTIN::clean(u"ab-12 \u00e9."), u"AB12\u00C9"_s);
    EXPECT_EQ(GSTIN::problemText(Problem::format),
        u"That doesn\u2019t look like a GSTIN (2 digits, PAN, entity number, Z, check)."_s);
    EXPECT_EQ(GSTIN::problemText(Problem::length), u"A GSTIN has 15 characters."_s);
}

TEST(IndianState, Table)
{
    ASSERT_EQ(IndianState::all().size(), 37);
    // A single digit is padded to two, but a blank is not trimmed, so " 07" finds no state.
    EXPECT_EQ(IndianState::of(u"7"_s)->name, u"Delhi"_s);
    EXPECT_EQ(IndianState::of(u"07"_s)->name, u"Delhi"_s);
    EXPECT_EQ(IndianState::of(u" 07"_s), std::nullopt);
    EXPECT_EQ(IndianState::of(u"25"_s), std::nullopt);
    EXPECT_EQ(IndianState::of(std::nullopt), std::nullopt);
    QStringList utgst;
    for (const IndianState& state : IndianState::all()) {
        if (state.utgst)
            utgst.append(state.code);
    }
    // List equality depends on order, so this also holds the table to ascending codes for these
    // entries.
    EXPECT_EQ(utgst, (QStringList { u"04"_s, u"26"_s, u"31"_s, u"35"_s, u"38"_s, u"97"_s }));
    EXPECT_EQ(IndianState::of(u"97"_s)->label(), u"97 \u00B7 Other Territory"_s);
}

TEST(PlaceOfSupply, SupplyType)
{
    using S = SupplyType;
    using R = TaxRegime;
    // s7 and s07 name the same state to IndianState::of, but supplyType compares codes as written,
    // so that pair is expected to be inter-state.
    const std::optional<QString> s27 = u"27"_s, s29 = u"29"_s, s7 = u"7"_s, s07 = u"07"_s, none;
    struct Row {
        R regime;
        std::optional<QString> supplier, pos;
        QString country;
        bool sez, lut;
        S expected;
    };
    // The rows fix the order of the decisions. The regime comes first, so gstComposition gives
    // noTax even for a US client. Then the country: abroad beats the SEZ flag. Then SEZ beats the
    // comparison of states, and a missing state counts as intra-state. An empty country, "in" and
    // "India" all mean India, but "IN " with its blank is an export.
    const Row rows[] = {
        { R::gstIndia, s27, s27, u"IN"_s, false, false, S::intraState },
        { R::gstIndia, s27, s29, u"IN"_s, false, false, S::interState },
        { R::gstIndia, s27, none, u"IN"_s, false, false, S::intraState },
        { R::gstIndia, none, s29, u""_s, false, false, S::intraState },
        { R::gstIndia, s27, s29, u"US"_s, false, true, S::exportLUT },
        { R::gstIndia, s27, s27, u"US"_s, true, false, S::exportWithIGST },
        { R::gstIndia, s27, s27, u"IN "_s, false, false, S::exportWithIGST },
        { R::gstIndia, s27, s29, u"India"_s, true, true, S::sezLUT },
        { R::gstIndia, s27, s27, u"in"_s, true, false, S::sezWithIGST },
        { R::gstIndia, s27, s27, u""_s, true, true, S::sezLUT },
        { R::gstIndia, s7, s07, u"IN"_s, false, false, S::interState },
        { R::gstComposition, s27, s29, u"US"_s, false, false, S::noTax },
        { R::none, s27, s29, u"IN"_s, false, false, S::noTax },
        { R::simple, s27, s29, u"US"_s, false, false, S::simple },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(
            PlaceOfSupply::supplyType(row.regime, row.supplier, row.pos, row.country, row.sez, row.lut), row.expected)
            << rawValue(row.regime).toStdString() << " " << row.country.toStdString();
    }
}

TEST(PlaceOfSupply, DefaultPlace)
{
    // The state in the tax ID wins, then the second argument if it is a known state, then the
    // third. An accepted code is returned as given, so "7" is not padded, and the unknown 28 falls
    // through to 33.
    EXPECT_EQ(PlaceOfSupply::defaultPOS(u"29AAAAA0000A1ZY"_s, u"27"_s, u"33"_s), u"29"_s);
    EXPECT_EQ(PlaceOfSupply::defaultPOS(QString(), u"27"_s, u"33"_s), u"27"_s);
    // A GSTIN is read as it is seen.
    EXPECT_EQ(PlaceOfSupply::defaultPOS(u"29AAAAA0000A1Z\u200DY"_s, u"27"_s, u"33"_s), u"29"_s);
    EXPECT_EQ(PlaceOfSupply::defaultPOS(QString(), u"7"_s, u"33"_s), u"7"_s);
    EXPECT_EQ(PlaceOfSupply::defaultPOS(QString(), u"28"_s, u"33"_s), u"33"_s);
    EXPECT_EQ(PlaceOfSupply::defaultPOS(QString(), std::nullopt, std::nullopt), std::nullopt);
}

TEST(TaxEnumerations, RawValuesAndFlags)
{
    for (TaxRegime regime : allCases<TaxRegime>())
        EXPECT_EQ(fromRawValue<TaxRegime>(rawValue(regime)), regime);
    for (SupplyType supply : allCases<SupplyType>())
        EXPECT_EQ(fromRawValue<SupplyType>(rawValue(supply)), supply);
    // Raw values must match exactly, in case and without blanks.
    EXPECT_EQ(fromRawValue<SupplyType>(u"intrastate"), std::nullopt);
    EXPECT_EQ(fromRawValue<TaxRegime>(u"gstIndia "), std::nullopt);
    EXPECT_TRUE(isIndia(TaxRegime::gstComposition));
    EXPECT_FALSE(chargesTax(TaxRegime::gstComposition));
    EXPECT_EQ(title(TaxRegime::simple), u"VAT / sales tax"_s);
    EXPECT_EQ(title(SupplyType::exportLUT), u"Export under LUT (no IGST)"_s);
    EXPECT_TRUE(chargesNoTax(SupplyType::sezLUT));
    EXPECT_TRUE(isZeroRated(SupplyType::exportWithIGST));
    EXPECT_FALSE(usesIGST(SupplyType::exportLUT));
    EXPECT_TRUE(usesIGST(SupplyType::sezWithIGST));
}

TEST(TaxSplit, Compute)
{
    using S = SupplyType;
    struct Row {
        qint64 taxable, rate;
        S supply;
        TaxSplit expected;
    };
    // Each intra-state half is rounded by itself, so the halves need not add up to the inter-state
    // tax. On 105 at 5% a half is 2.625 and becomes 3, giving 6 in all, while the single amount of
    // 5.25 becomes 5. A rate of zero or less charges nothing, and a negative amount mirrors the
    // positive one.
    const Row rows[] = {
        { 10000, 1800, S::intraState, { 900, 900, 0, 0 } },
        { 10000, 1800, S::interState, { 0, 0, 1800, 0 } },
        { 10000, 1800, S::exportWithIGST, { 0, 0, 1800, 0 } },
        { 10000, 1800, S::sezWithIGST, { 0, 0, 1800, 0 } },
        { 10000, 1800, S::simple, { 0, 0, 0, 1800 } },
        { 10000, 1800, S::exportLUT, {} },
        { 10000, 1800, S::sezLUT, {} },
        { 10000, 1800, S::noTax, {} },
        { 10000, 0, S::interState, {} },
        { 10000, -500, S::simple, {} },
        { 105, 500, S::intraState, { 3, 3, 0, 0 } },
        { 105, 500, S::interState, { 0, 0, 5, 0 } },
        { 25, 1800, S::intraState, { 2, 2, 0, 0 } },
        { -10000, 1800, S::intraState, { -900, -900, 0, 0 } },
        { 1, 1800, S::intraState, {} },
    };
    for (const Row& row : rows)
        EXPECT_EQ(TaxSplit::compute(row.taxable, row.rate, row.supply), row.expected)
            << row.taxable << " " << row.rate << " " << rawValue(row.supply).toStdString();
}

TEST(TaxSplit, FromPaidAndSums)
{
    const std::optional<QString> s27 = u"27"_s, s29 = u"29"_s;
    // Here the tax is already known, so the parts must add up to it: 1801 gives 900, and the
    // second part takes the remaining 901. With -101 the first half is cut towards zero to -50,
    // which leaves -51.
    EXPECT_EQ(TaxSplit::fromPaid(1801, s27, s27, true), (TaxSplit { 900, 901, 0, 0 }));
    EXPECT_EQ(TaxSplit::fromPaid(1801, s27, s29, true), (TaxSplit { 0, 0, 1801, 0 }));
    EXPECT_EQ(TaxSplit::fromPaid(1801, std::nullopt, s29, true), (TaxSplit { 900, 901, 0, 0 }));
    EXPECT_EQ(TaxSplit::fromPaid(1801, s27, std::nullopt, true), (TaxSplit { 900, 901, 0, 0 }));
    EXPECT_EQ(TaxSplit::fromPaid(1801, s27, s29, false), (TaxSplit { 0, 0, 0, 1801 }));
    EXPECT_EQ(TaxSplit::fromPaid(-101, s27, s27, true), (TaxSplit { -50, -51, 0, 0 }));
    const TaxSplit split { 900, 900, 0, 0 };
    EXPECT_EQ(split.total(), 1800);
    EXPECT_EQ(split - split, TaxSplit {});
    EXPECT_EQ((TaxSplit { 1, 2, 3, 4 }).negated(), (TaxSplit { -1, -2, -3, -4 }));
    EXPECT_EQ(split + (TaxSplit { 1, 2, 3, 4 }), (TaxSplit { 901, 902, 3, 4 }));
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // Sums and negation stop at the limits of qint64 instead of overflowing; the negative of its
    // minimum does not fit, so it becomes max.
    EXPECT_EQ((TaxSplit { max, max, 0, 0 }).total(), max);
    EXPECT_EQ((TaxSplit { std::numeric_limits<qint64>::min(), 0, 0, 0 }).negated().cgst, max);
}

TEST(TaxRates, Lists)
{
    // In basis points 25 is 0.25% and 1800 is 18%. The rates of 12% and 28% stand only in the
    // legacy list.
    EXPECT_EQ(TaxRates::gst(), (QList<qint64> { 0, 25, 300, 500, 1800, 4000 }));
    EXPECT_EQ(TaxRates::gstLegacy(), (QList<qint64> { 1200, 2800 }));
    EXPECT_EQ(TaxRates::common(), (QList<qint64> { 0, 500, 1000, 1500, 2000, 2100, 2300, 2500 }));
}

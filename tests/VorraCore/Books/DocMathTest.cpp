#include "Books/DocMath.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

Line line(qint64 qty, qint64 price, qint64 discountBP, qint64 taxBP, QString hsn = QString(), QString unit = u"nos"_s)
{
    Line result(u"Item"_s, qty, price, taxBP);
    result.discountBP = discountBP;
    result.hsn = std::move(hsn);
    result.unit = std::move(unit);
    return result;
}

Document document(
    QList<Line> lines, SupplyType supply = SupplyType::intraState, bool roundOff = true, QString currency = u"INR"_s)
{
    Document result(DocKind::invoice, { 2025, 6, 1 }, { 2025, 6, 16 });
    result.lines = std::move(lines);
    result.supply = supply;
    result.roundOff = roundOff;
    result.currency = std::move(currency);
    return result;
}

// What must hold for any totals that stayed inside the 64-bit range.
void expectConsistent(const DocTotals& totals, const Document& source)
{
    EXPECT_EQ(totals.lines.size(), source.lines.size());
    EXPECT_EQ(totals.subtotal - totals.discount, totals.taxable);
    EXPECT_EQ(totals.total, totals.taxable + totals.tax.total() + totals.roundOff);
    qint64 rateTaxable = 0;
    TaxSplit rateTax;
    for (const RateGroup& group : totals.byRate) {
        rateTaxable += group.taxable;
        rateTax += group.tax;
    }
    qint64 hsnTaxable = 0;
    TaxSplit hsnTax;
    for (const HSNGroup& group : totals.byHSN) {
        hsnTaxable += group.taxable;
        hsnTax += group.tax;
    }
    EXPECT_EQ(rateTaxable, totals.taxable);
    EXPECT_EQ(hsnTaxable, totals.taxable);
    EXPECT_EQ(rateTax, totals.tax);
    EXPECT_EQ(hsnTax, totals.tax);
    EXPECT_EQ(DocMath::total(source), totals.total);
}

} // namespace

TEST(DocMath, LineArithmetic)
{
    struct Row {
        const char* what;
        Line line;
        SupplyType supply;
        LineTotals expected;
    };
    const Row rows[] = {
        { "worked example", line(1500, 33333, 1000, 1800), SupplyType::intraState,
            { 50000, 5000, 45000, { 4050, 4050, 0, 0 } } },
        { "negative price", line(1500, -33333, 0, 0), SupplyType::intraState, { -50000, 0, -50000, {} } },
        { "halves rounded on their own", line(1000, 125, 0, 1200), SupplyType::intraState,
            { 125, 0, 125, { 8, 8, 0, 0 } } },
        { "inter-state", line(1000, 125, 0, 1200), SupplyType::interState, { 125, 0, 125, { 0, 0, 15, 0 } } },
        { "export with IGST", line(1000, 125, 0, 1200), SupplyType::exportWithIGST, { 125, 0, 125, { 0, 0, 15, 0 } } },
        { "SEZ with IGST", line(1000, 125, 0, 1200), SupplyType::sezWithIGST, { 125, 0, 125, { 0, 0, 15, 0 } } },
        { "simple", line(1000, 10000, 0, 2000), SupplyType::simple, { 10000, 0, 10000, { 0, 0, 0, 2000 } } },
        { "export under LUT", line(1000, 10000, 0, 1800), SupplyType::exportLUT, { 10000, 0, 10000, {} } },
        { "SEZ under LUT", line(1000, 10000, 0, 1800), SupplyType::sezLUT, { 10000, 0, 10000, {} } },
        { "no tax", line(1000, 10000, 0, 1800), SupplyType::noTax, { 10000, 0, 10000, {} } },
        { "rate 0", line(1000, 10000, 0, 0), SupplyType::intraState, { 10000, 0, 10000, {} } },
        { "negative rate", line(1000, 10000, 0, -500), SupplyType::interState, { 10000, 0, 10000, {} } },
        { "discount over 100 %", line(1000, 10000, 15000, 1800), SupplyType::interState,
            { 10000, 15000, -5000, { 0, 0, -900, 0 } } },
        { "discount rounded on its own", line(1000, 333, 3333, 0), SupplyType::intraState, { 333, 111, 222, {} } },
        { "negative quantity", line(-2500, 1000, 1000, 1800), SupplyType::interState,
            { -2500, -250, -2250, { 0, 0, -405, 0 } } },
    };
    for (const Row& row : rows) {
        const LineTotals totals = DocMath::line(row.line, row.supply);
        EXPECT_EQ(totals, row.expected) << row.what;
        EXPECT_EQ(totals.total(), row.expected.taxable + row.expected.tax.total()) << row.what;
    }
}

TEST(DocMath, DocumentTotalsAndRoundOff)
{
    struct Row {
        const char* what;
        Document source;
        qint64 taxable;
        TaxSplit tax;
        qint64 roundOff;
        qint64 total;
    };
    const Row rows[] = {
        { "worked example", document({ line(1500, 33333, 1000, 1800) }), 45000, { 4050, 4050, 0, 0 }, 0, 53100 },
        { "rounds down", document({ line(1000, 53149, 0, 0) }), 53149, {}, -49, 53100 },
        { "half rounds up", document({ line(1000, 53150, 0, 0) }), 53150, {}, 50, 53200 },
        { "negative half rounds away from zero", document({ line(1000, -53150, 0, 0) }), -53150, {}, -50, -53200 },
        { "round-off off", document({ line(1000, 53149, 0, 0) }, SupplyType::intraState, false), 53149, {}, 0, 53149 },
        { "currency without decimals", document({ line(1000, 53149, 0, 0) }, SupplyType::intraState, true, u"JPY"_s),
            53149, {}, 0, 53149 },
        { "three decimals round to whole units",
            document({ line(1000, 12500, 0, 0) }, SupplyType::intraState, true, u"KWD"_s), 12500, {}, 500, 13000 },
        { "unknown code has two decimals", document({ line(1000, 149, 0, 0) }, SupplyType::intraState, true, u"XYZ"_s),
            149, {}, -49, 100 },
        { "tax summed per line, not on the group",
            document({ line(1000, 125, 0, 1200), line(1000, 125, 0, 1200) }, SupplyType::intraState, false), 250,
            { 16, 16, 0, 0 }, 0, 282 },
        { "simple supply", document({ line(2000, 5000, 0, 1000) }, SupplyType::simple, false), 10000, { 0, 0, 0, 1000 },
            0, 11000 },
        { "no lines", document({}), 0, {}, 0, 0 },
    };
    for (const Row& row : rows) {
        const DocTotals totals = DocMath::totals(row.source);
        EXPECT_EQ(totals.taxable, row.taxable) << row.what;
        EXPECT_EQ(totals.tax, row.tax) << row.what;
        EXPECT_EQ(totals.roundOff, row.roundOff) << row.what;
        EXPECT_EQ(totals.total, row.total) << row.what;
        expectConsistent(totals, row.source);
    }
    const DocTotals empty = DocMath::totals(document({}));
    EXPECT_EQ(empty, DocTotals());
}

TEST(DocMath, RateGroupsAscendWhateverTheLineOrder)
{
    const Document source = document({ line(1000, 100, 0, 1800), line(1000, 200, 0, 0), line(1000, 300, 0, 2800),
        line(1000, 400, 0, 500), line(1000, 500, 0, 1200), line(1000, 600, 0, 1800) });
    const DocTotals totals = DocMath::totals(source);
    QList<qint64> rates;
    for (const RateGroup& group : totals.byRate)
        rates.append(group.id());
    EXPECT_EQ(rates, (QList<qint64> { 0, 500, 1200, 1800, 2800 }));
    EXPECT_EQ(totals.byRate.at(3), (RateGroup { 1800, 700, { 63, 63, 0, 0 } }));
    expectConsistent(totals, source);
}

TEST(DocMath, RateAndHSNGroupsUnderSuppliesWithoutTax)
{
    for (const SupplyType supply : { SupplyType::exportLUT, SupplyType::sezLUT, SupplyType::noTax }) {
        const Document source = document({ line(1000, 1000, 0, 1800, u"9954"_s), line(0, 0, 0, 0, u"9954"_s) }, supply);
        const DocTotals totals = DocMath::totals(source);
        EXPECT_TRUE(totals.tax.isZero());
        ASSERT_EQ(totals.byRate.size(), 2);
        EXPECT_EQ(totals.byRate.at(0), (RateGroup { 0, 0, {} }));
        EXPECT_EQ(totals.byRate.at(1), (RateGroup { 1800, 1000, {} }));
        EXPECT_EQ(totals.byHSN.size(), 2);
    }
}

TEST(DocMath, HSNGroupsByCodeThenRate)
{
    const Document source = document({
        line(2000, 1000, 0, 1800, u"998314"_s, u"hrs"_s),
        line(1000, 1000, 0, 500, u"998314"_s, u"nos"_s),
        line(500, 1000, 0, 1800, u"998314"_s, u"days"_s),
        line(1000, 100, 0, 1800, u"9954"_s),
        line(1000, 100, 0, 1800, QString()),
    });
    const DocTotals totals = DocMath::totals(source);
    QStringList ids;
    for (const HSNGroup& group : totals.byHSN)
        ids.append(group.id());
    EXPECT_EQ(ids, (QStringList { u"|1800"_s, u"9954|1800"_s, u"998314|500"_s, u"998314|1800"_s }));
    const HSNGroup& merged = totals.byHSN.at(3);
    EXPECT_EQ(merged.qtyMilli, 2500);
    EXPECT_EQ(merged.unit, u"hrs"_s);
    EXPECT_EQ(merged.taxable, 2500);
    EXPECT_EQ(merged.tax, (TaxSplit { 225, 225, 0, 0 }));
    expectConsistent(totals, source);
}

TEST(DocMath, HSNCodesSortByCodePoint)
{
    // U+FFFD sorts before U+1F600 by code point, though its UTF-16 unit is the larger.
    const Document source = document({ line(1000, 1, 0, 0, u"\U0001F600"_s), line(1000, 1, 0, 0, u"\uFFFD"_s) });
    const DocTotals totals = DocMath::totals(source);
    ASSERT_EQ(totals.byHSN.size(), 2);
    EXPECT_EQ(totals.byHSN.at(0).hsn, u"\uFFFD"_s);
    EXPECT_EQ(totals.byHSN.at(1).hsn, u"\U0001F600"_s);
}

TEST(DocMath, AbsurdAmountsSaturateInsteadOfOverflowing)
{
    const Document huge = document({ line(kMax, kMax, 0, 2800), line(kMax, kMax, kMin, kMax), line(kMin, kMax, 0, 1800),
                                       line(kMax, kMax, 0, 2800) },
        SupplyType::intraState, true);
    const DocTotals totals = DocMath::totals(huge);
    EXPECT_EQ(totals.lines.at(0).gross, kMax);
    EXPECT_EQ(totals.lines.at(2).gross, kMin);
    EXPECT_EQ(totals.total, DocMath::total(huge));
    const Document positive = document({ line(kMax, kMax, 0, 2800), line(kMax, kMax, 0, 2800) });
    EXPECT_EQ(DocMath::totals(positive).total, kMax - kMax % 100);
    EXPECT_EQ(DocMath::totals(document({ line(kMax, kMin, 0, 2800) }, SupplyType::simple, false)).total, kMin);
}

// A line fits while its quantity × price and its total with the tax on it stay inside the range;
// thirteen nines of each, the line typed that once showed a capped total without its tax, does not.
TEST(DocMath, ALineFitsWhileItsTotalWithTaxHoldsItsTrueValue)
{
    constexpr qint64 nines = 9'999'999'999'999;
    // The largest price of a line of one that still holds its tax at 28 %.
    const qint64 largestTaxed = kMax / 12'800 * 10'000;
    const struct {
        Line line;
        SupplyType supply;
        bool fits;
    } rows[] = {
        { line(1'000, 500'000, 0, 1800), SupplyType::intraState, true },
        { line(nines * 1000, nines * 100, 0, 1800), SupplyType::intraState, false },
        { line(nines * 1000, 100, 0, 1800), SupplyType::intraState, true },
        { line(1'000, kMax, 0, 0), SupplyType::intraState, true },
        { line(1'000, kMax, 0, 1800), SupplyType::intraState, false }, // the tax on it is what overflows
        { line(1'000, kMax, 0, 1800), SupplyType::exportLUT, true }, // no tax charged
        { line(1'000, largestTaxed, 0, 2800), SupplyType::interState, true },
        { line(1'000, largestTaxed + 10'000, 0, 2800), SupplyType::interState, false },
        { line(1'001, kMax, 0, 0), SupplyType::simple, false },
        { line(-1'000, kMax, 0, 0), SupplyType::simple, true },
        { line(2'000, kMin / 2, 0, 0), SupplyType::simple, true },
        { line(2'001, kMin / 2, 0, 0), SupplyType::simple, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.line.qtyMilli) + " x " + std::to_string(row.line.priceMinor));
        EXPECT_EQ(DocMath::fits(row.line, row.supply), row.fits);
        if (row.fits) {
            const LineTotals totals = DocMath::line(row.line, row.supply);
            EXPECT_EQ(
                static_cast<__int128>(totals.taxable) + totals.tax.total(), static_cast<__int128>(totals.total()));
        }
    }
}

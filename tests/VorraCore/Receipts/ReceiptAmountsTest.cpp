#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptParser.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

struct LinesRow {
    QStringList lines;
    std::optional<qint64> total;
    std::optional<qint64> tax;
    TaxSplit split;
};

} // namespace

TEST(ReceiptAmounts, ReadsTheAmountsOfOneLine)
{
    const QList<std::pair<QString, std::vector<qint64>>> rows = {
        { u"Total: Rs. 1,234.50"_s, { 123450 } },
        { u"Total:Rs.500"_s, { 50000 } },
        { u"Amount R 250"_s, { 25000 } },
        { u"Total Z450"_s, { 45000 } },
        // The rupee sign read as X, and a space left before a comma group.
        { u"Total Amount X12 ,390.00"_s, { 1239000 } },
        { u"₹1 ,23,456.00"_s, { 12345600 } },
        { u"USD12.50"_s, { 1250 } },
        { u"Total (INR)1,180.00"_s, { 118000 } },
        { u"MRP ₹1,299.00 ₹999.00"_s, { 129900, 99900 } },
        { u"Total\u00A0₹\u00A0500"_s, { 50000 } },
        // Percentages, fifteen-character codes, long digit runs and dates are not amounts.
        { u"CGST 9% 45.00"_s, { 4500 } },
        { u"Discount 12.5 % -50.00"_s, { -5000 } },
        { u"Phone 1234567 Amount 250"_s, { 25000 } },
        { u"Ref ABCDEFGHJK12345 Total 500"_s, { 50000 } },
        { u"GSTIN 29ABCDE1234F1Z5"_s, {} },
        { u"Date 12/03/2024 Total 300.00"_s, { 30000 } },
        { u"Bill 2024-03-12 #55"_s, { 5500 } },
        // Every amount of the line, left to right.
        { u"Qty 2 x 150.00 300.00"_s, { 200, 15000, 30000 } },
        { u"Net Amount -45.00"_s, { -4500 } },
        { u"₹ 1,23,456.00"_s, { 12345600 } },
        { u"1,234,567.80"_s, { 123456780 } },
        // A third decimal digit ends the token before the point.
        { u"45.000"_s, { 4500 } },
        { u"Total 12.345"_s, { 1200 } },
        // A long digit run joined to a "." is not removed.
        { u"Ref 12345678.00"_s, { 1234567800 } },
        // A lone comma before one or two digits is a decimal comma.
        { u"12,50"_s, { 1250 } },
        { u"1,50,000"_s, { 15000000 } },
        // Digits joined to letters are not amounts.
        { u"Invoice INV2024 Item3 20"_s, { 2000 } },
        { u"Thank you"_s, {} },
        { QString(), {} },
    };
    for (const auto& [line, expected] : rows)
        EXPECT_EQ(values(ReceiptParser::amountsIn(line)), expected) << line.toStdString();
}

TEST(ReceiptAmounts, ChoosesTheTotalTaxAndSplit)
{
    const QList<LinesRow> rows = {
        // A stronger total word wins; equal words keep the larger amount.
        { { u"Total 100.00"_s, u"Total 120.00"_s, u"Amount Due 110.00"_s }, 11000, {}, {} },
        { { u"Total 1,180.00"_s, u"Total 1,200.00"_s }, 120000, {}, {} },
        { { u"Total 1,200.00"_s, u"Total 1,180.00"_s }, 120000, {}, {} },
        { { u"Amount 1,200.00"_s, u"Total 1,180.00"_s }, 118000, {}, {} },
        { { u"Grand Total ₹ 1,180.00"_s, u"Amount Paid 2,000.00"_s }, 118000, {}, {} },
        // Amounts on the line after a total word; a tax line without one borrows nothing.
        { { u"Subtotal"_s, u"1,000.00"_s, u"CGST"_s, u"90.00"_s, u"Total"_s, u"1,180.00"_s }, 118000, {}, {} },
        { { u"Total Tax"_s, u"90.00"_s, u"Grand Total 1,090.00"_s }, 109000, 9000, { 0, 0, 0, 9000 } },
        { { u"Total"_s, u"Thank you"_s }, {}, {}, {} },
        { { u"Total"_s }, {}, {}, {} },
        // No total line: the largest amount, borrowed ones included.
        { { u"Total Savings 50.00"_s, u"Subtotal 1,000.00"_s }, 100000, {}, {} },
        { { u"Subtotal"_s, u"2,000.00"_s, u"Thank you"_s }, 200000, {}, {} },
        { { u"Total Qty 3"_s, u"Total 250.00"_s }, 25000, {}, {} },
        { { u"Net Amount -45.00"_s }, -4500, {}, {} },
        { {}, {}, {}, {} },
        // Tax lines.
        { { u"Item 500.00"_s, u"GST 90.00"_s, u"Total 590.00"_s }, 59000, 9000, { 0, 0, 0, 9000 } },
        { { u"Tax 90.00"_s, u"CGST 45.00"_s, u"Total 590.00"_s }, 59000, 4500, { 4500, 0, 0, 0 } },
        { { u"Total GST 90.00"_s, u"CGST 45.00"_s, u"SGST 45.00"_s, u"Total 590.00"_s }, 59000, 9000,
            { 4500, 4500, 0, 0 } },
        { { u"Total GST 90.00"_s, u"Tax 20.00"_s, u"Total 590.00"_s }, 59000, 9000, { 0, 0, 0, 2000 } },
        { { u"CGST @9% 45.00"_s, u"SGST @9% 45.00"_s, u"IGST 10.00"_s, u"VAT 5.00"_s, u"Total 600.00"_s }, 60000, 10000,
            { 4500, 4500, 1000, 0 } },
        { { u"UTGST 9.00"_s, u"Total 100.00"_s }, 10000, 900, { 0, 900, 0, 0 } },
        { { u"IGST 18.00"_s, u"Total 118.00"_s }, 11800, 1800, { 0, 0, 1800, 0 } },
        { { u"Sales Tax 8.00"_s, u"VAT 2.00"_s, u"Total 110.00"_s }, 11000, 1000, { 0, 0, 0, 1000 } },
        { { u"Prices incl. GST 590.00"_s }, 59000, {}, {} },
        { { u"Tax Invoice 100.00"_s }, 10000, {}, {} },
        { { u"Taxable value 500.00"_s, u"Total 590.00"_s }, 59000, {}, {} },
        { { u"Taxi 100.00"_s, u"Total 100.00"_s }, 10000, {}, {} },
        // Here the tax is not below the total; receipt fields drop it.
        { { u"CGST 9.00"_s, u"SGST 9.00"_s }, 900, 1800, { 900, 900, 0, 0 } },
    };
    for (const LinesRow& row : rows) {
        const ReceiptParser::ReceiptAmounts found = ReceiptParser::amounts(row.lines);
        const std::string context = row.lines.join(u" | "_s).toStdString();
        EXPECT_EQ(found.total, row.total) << context;
        EXPECT_EQ(found.tax, row.tax) << context;
        EXPECT_EQ(found.split, row.split) << context;
    }
}

TEST(ReceiptAmounts, DropsATaxLineThatWouldOverflow)
{
    // The largest amount a line can hold (grouped: fifteen digits in a row are a code), then more
    // tax on top of it.
    const QString largest = u"92,233,720,368,547,758.07"_s;
    ASSERT_EQ(values(ReceiptParser::amountsIn(largest)), std::vector<qint64> { kMax });
    const QList<LinesRow> rows = {
        { { u"CGST "_s + largest, u"CGST 1.00"_s }, kMax, kMax, { kMax, 0, 0, 0 } },
        { { u"CGST "_s + largest, u"SGST 1.00"_s, u"IGST 2.00"_s }, kMax, kMax, { kMax, 0, 0, 0 } },
        { { u"Tax -"_s + largest, u"Tax -0.01"_s, u"Tax -0.01"_s }, -1, {}, { 0, 0, 0, kMin } },
        { { u"CGST "_s + largest, u"Tax 5.00"_s }, kMax, kMax, { kMax, 0, 0, 0 } },
    };
    for (const LinesRow& row : rows) {
        const ReceiptParser::ReceiptAmounts found = ReceiptParser::amounts(row.lines);
        const std::string context = row.lines.join(u" | "_s).toStdString();
        EXPECT_EQ(found.total, row.total) << context;
        EXPECT_EQ(found.tax, row.tax) << context;
        EXPECT_EQ(found.split, row.split) << context;
    }
}

// The initial values that working records of other areas take when a field is not given.

#include "Export/CSV.h"
#include "PDFCanvas/PDFCanvas.h"
#include "Receipts/ReceiptGuess.h"

#include <gtest/gtest.h>

TEST(InitialValues, ReceiptGuess)
{
    const ReceiptGuess guess;
    EXPECT_TRUE(guess.vendor.isEmpty());
    EXPECT_EQ(guess.date, std::nullopt);
    EXPECT_EQ(guess.total, std::nullopt);
    EXPECT_EQ(guess.tax, std::nullopt);
    EXPECT_EQ(guess.taxSplit, TaxSplit());
    EXPECT_TRUE(guess.gstin.isEmpty());
    EXPECT_EQ(guess.currency, std::nullopt);
    EXPECT_TRUE(guess.text.isEmpty());
}

TEST(InitialValues, CanvasStyleAndCSV)
{
    const PDFCanvas::Style style;
    EXPECT_EQ(style.align, PDFCanvas::Align::left);
    EXPECT_EQ(style.lineSpacing, 1.5);
    EXPECT_EQ(style.tracking, 0);
    const CSV csv(QStringList { QStringLiteral("Date") });
    EXPECT_TRUE(csv.rows.isEmpty());
}

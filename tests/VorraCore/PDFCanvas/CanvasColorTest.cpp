/*
 * Checks the colours CanvasColor builds from hex text and from a gray level, each with a separate
 * opacity. Text that cannot be read as a 32-bit hex number is expected to give the fallback 1F 5C
 * 4A.
 */
#include "PDFCanvas/CanvasColor.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CanvasColor, ReadsHexTextWithTheHouseGreenAsFallback)
{
    const struct {
        QString text;
        // Expected 8-bit channels, taken from the low 24 bits: "abc" is 0x000ABC, hence 00, 0A,
        // BC.
        int red, green, blue;
    } rows[] = {
        { u"#1D1B18"_s, 0x1D, 0x1B, 0x18 },
        { u"1D1B18"_s, 0x1D, 0x1B, 0x18 },
        { u" #1D1B18 "_s, 0x1D, 0x1B, 0x18 },
        { u"## 1d1b18 #"_s, 0x1D, 0x1B, 0x18 },
        { u"FF1D1B18"_s, 0x1D, 0x1B, 0x18 }, // bits above 24 ignored
        { u"abc"_s, 0x00, 0x0A, 0xBC }, // no shorthand expansion
        { u"+F3E7C9"_s, 0xF3, 0xE7, 0xC9 },
        { u"-0"_s, 0, 0, 0 },
        { u""_s, 0x1F, 0x5C, 0x4A },
        { u"zz"_s, 0x1F, 0x5C, 0x4A },
        { u"123456789"_s, 0x1F, 0x5C, 0x4A }, // above 32 bits
        { u"-1"_s, 0x1F, 0x5C, 0x4A },
        { u"+"_s, 0x1F, 0x5C, 0x4A },
        { u"\t1D1B18"_s, 0x1F, 0x5C, 0x4A }, // only "#" and spaces are trimmed
        { u"1D 1B18"_s, 0x1F, 0x5C, 0x4A },
    };
    for (const auto& row : rows) {
        const QColor color = CanvasColor::hex(row.text, 1.0);
        EXPECT_EQ(color.red(), row.red) << row.text.toStdString();
        EXPECT_EQ(color.green(), row.green) << row.text.toStdString();
        EXPECT_EQ(color.blue(), row.blue) << row.text.toStdString();
        EXPECT_EQ(color.alpha(), 255);
    }
    // 0x1D is 29. redF() returns a float, so the quotient must be a float too; a double one would
    // miss the tight tolerance.
    EXPECT_DOUBLE_EQ(CanvasColor::hex(u"#1D1B18", 1.0).redF(), 29.0f / 255);
    // Alpha must keep more than 8 bits: 107/255 is 0.4196, outside the tolerance.
    EXPECT_NEAR(CanvasColor::hex(u"1D1B18", 0.42).alphaF(), 0.42, 1e-4);
}

TEST(CanvasColor, GrayIsNeutral)
{
    const QColor gray = CanvasColor::gray(0.12, 1);
    EXPECT_NEAR(gray.redF(), 0.12, 1e-4);
    EXPECT_EQ(gray.red(), gray.green());
    EXPECT_EQ(gray.green(), gray.blue());
    EXPECT_EQ(CanvasColor::gray(1, 0.5).red(), 255);
    EXPECT_NEAR(CanvasColor::gray(1, 0.5).alphaF(), 0.5, 1e-4);
}

#include "Support/UnseenText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The characters a line keeps none of are exactly those named; their neighbours (a visible control
// picture, the no-break space, the word joiner's visible cousins, Devanagari) stay.
TEST(UnseenText, TakesOutExactlyTheCharactersNoOneSees)
{
    const char16_t unseen[]
        = { 0x00, 0x07, 0x09, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F, 0x80, 0x85, 0x9F, 0x061C, 0x200B, 0x200C, 0x200D, 0x200E,
              0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2060, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF };
    for (const char16_t u : unseen)
        EXPECT_TRUE(UnseenText::isUnseen(QChar(u))) << std::hex << int(u);
    const char16_t seen[] = { 0x20, 0x7E, 0xA0, 0xAD, 0x2010, 0x2027, 0x2061, 0x2070, 0x2400, 0x0915, 0xFEFE };
    for (const char16_t u : seen)
        EXPECT_FALSE(UnseenText::isUnseen(QChar(u))) << std::hex << int(u);

    EXPECT_EQ(UnseenText::withoutUnseen(u"=1+1 Kavya\u0007\u001B\u202E Shetty"), u"=1+1 Kavya Shetty"_s);
    EXPECT_EQ(UnseenText::withoutUnseen(u"27AAPFU0939F1Z\u200D5"), u"27AAPFU0939F1Z5"_s);
    EXPECT_TRUE(UnseenText::holdsUnseen(u"\uFEFFSaffron"));
    EXPECT_FALSE(UnseenText::holdsUnseen(u"कृष्णा Traders"));
}

// Written out, a text of many lines keeps its line breaks and tabs; made one line, each is a space.
TEST(UnseenText, PrintedOrMadeOneLine)
{
    const QString text = u"14 Lake\u2066 Road\r\nMysuru\tKA\u0007"_s;
    EXPECT_EQ(UnseenText::printable(text), u"14 Lake Road\r\nMysuru\tKA"_s);
    EXPECT_EQ(UnseenText::asOneLine(text), u"14 Lake Road  Mysuru KA"_s);
    const QString plain = QString::fromUtf8("Saffron Labs\nBengaluru");
    EXPECT_EQ(UnseenText::printable(plain).constData(), plain.constData()); // nothing to leave out: no copy
}

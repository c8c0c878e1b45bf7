#include "Support/HexDigit.h"
#include "Models/JSON/JSONValues.h"
#include "PDFCanvas/CanvasColor.h"
#include "Receipts/EmailReceipt.h"
#include "Support/XMLEntities.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Every byte and every UTF-16 unit reads as the sixteen digits in either case and nothing else; a
// unit past ASCII whose low byte is a digit (U+0130 "İ", U+0141 "Ł") is no digit.
TEST(HexDigit, OnlyTheSixteenDigitsInEitherCaseAreDigits)
{
    const QByteArray digits = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        int expected = int(digits.indexOf(char(QChar::toLower(char16_t(byte)))));
        if (byte >= 0x80)
            expected = -1;
        EXPECT_EQ(hexDigitValue(c), expected) << byte;
        EXPECT_EQ(hexDigitValue(char16_t(byte)), expected) << byte;
    }
    for (const char16_t unit : { u'\u0130', u'\u0141', u'\u0166', u'\uFF10', u'\uFF21', u'\u0660', u'\u0966' })
        EXPECT_EQ(hexDigitValue(unit), -1) << int(unit);
}

// The readers of hexadecimal numbers read them through the one digit: both cases, and no letter
// that only shares a digit's low byte.
TEST(HexDigit, EveryReaderOfHexadecimalTakesBothCasesAndNoLookAlike)
{
    EXPECT_EQ(
        JSONValues::readUUID("6ba7b810-9DAD-11d1-80b4-00C04FD430C8"), QUuid(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s));
    EXPECT_EQ(JSONValues::readUUID("6ba7b810-9dad-11d1-80b4-00c04fd430cg"), std::nullopt);
    EXPECT_EQ(CanvasColor::hexNumber(u"#aB12eF"), 0xAB12EFu);
    EXPECT_EQ(CanvasColor::hexNumber(u"#\u0141B12EF"), std::nullopt);
    EXPECT_EQ(XMLEntities::fullyDecoded(u"&#xe9;&#XC9;"_s), u"éÉ"_s);
    EXPECT_EQ(XMLEntities::fullyDecoded(u"&#x\u0130\u0141;"_s), u"&#x\u0130\u0141;"_s);
    EXPECT_EQ(EmailReceipt::decodeHTMLEntities(u"&#xe9;&#xC9;"), u"éÉ"_s);
    EXPECT_EQ(EmailReceipt::decodeHTMLEntities(u"&#x\u0141\u0130;"), u"&#x\u0141\u0130;"_s);
}

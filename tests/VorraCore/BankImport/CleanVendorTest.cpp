/*
 * Checks a table of bank narrations against the vendor name that cleanVendor gives for each, then
 * the sizes of its two word lists. Narrations that hold only noise words, separators or nothing
 * must come back unchanged, as "upi/dr/rtgs" does.
 */
#include "BankImport/BankImport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CleanVendor, NamesTheVendorOfANarration)
{
    const std::pair<QString, QString> cases[] = {
        { u"UPI/BRIGHT PAPER CO/ok"_s, u"Bright Paper Co"_s },
        { u"NEFT/HDFC/Bright Paper/X1"_s, u"Bright Paper"_s },
        { u"NEFT/HDFC/Q"_s, u"Hdfc"_s },
        { u"POS 441 129"_s, u"POS 441 129"_s },
        { u"POS 441 12"_s, u"Pos 441 12"_s },
        { u"UPI-409112345678-cafe@okicici-CAFE MOCHA"_s, u"Cafe Mocha"_s },
        { u"upi/dr/rtgs"_s, u"upi/dr/rtgs"_s },
        { u"IMPS * ABC * Rent"_s, u"ABC"_s },
        { u" | \u00B7 "_s, u" | \u00B7 "_s },
        { u""_s, u""_s },
        { u"ATM/ 123456789012345678901234567890123456789012345"_s, u"ATM/ 12345678901234567890123456789012345"_s },
        { u"Card/Ünïcode Shop"_s, u"Ünïcode Shop"_s },
        { u"CAFÉ MOCHA"_s, u"Café Mocha"_s },
    };
    for (const auto& [narration, vendor] : cases)
        EXPECT_EQ(BankImport::cleanVendor(narration), vendor) << narration.toStdString();
    // These counts pin both lists, so a word added to or taken from either needs the matching
    // number changed here.
    EXPECT_EQ(BankImport::noiseWords().size(), 19);
    EXPECT_EQ(BankImport::bankCodes().size(), 6);
}

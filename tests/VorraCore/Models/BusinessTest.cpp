/*
 * Fixes what a new business starts with and how its tax ID, state and currency are read. A valid
 * GSTIN is the source for the state: takeGSTIN() cleans the typed text and copies state and PAN
 * out of it, and supplierState() looks at the tax ID first and falls back to the stored state. The
 * regime decides how a tax ID is written and which tax name is shown. The remaining tests cover
 * the parts a business shares with documents: bank details, the client snapshot, and equality with
 * its matching hash.
 */
#include "Models/Business.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Business, NewBusinessHoldsItsDefaults)
{
    const Business business;
    // The name is an empty text, while the state and the logo are absent; equality treats these as
    // different things, so a default must not move from one to the other.
    EXPECT_EQ(business.name, QString());
    EXPECT_EQ(business.stateCode, std::nullopt);
    EXPECT_EQ(business.logoFile, std::nullopt);
    EXPECT_EQ(business.country, u"IN"_s);
    EXPECT_EQ(business.regime, TaxRegime::gstIndia);
    EXPECT_EQ(business.taxName, u"GST"_s);
    EXPECT_EQ(business.taxIDLabel, u"GSTIN"_s);
    EXPECT_EQ(business.homeCurrency, u"INR"_s);
    EXPECT_EQ(business.fyStartMonth, 4);
    EXPECT_EQ(business.defaultTaxBP, 1800);
    EXPECT_EQ(business.defaultDueDays, 15);
    EXPECT_EQ(business.bank, BankDetails());
    EXPECT_TRUE(business.showUPIQR);
    EXPECT_EQ(business.signatory, u"Authorised signatory"_s);
    EXPECT_EQ(business.footer, u"Thank you for your business."_s);
    EXPECT_TRUE(business.roundTotals);
    EXPECT_EQ(business.accentHex, u"1E4A66"_s);
    EXPECT_EQ(business.receiptDateOrder, DateOrder::dmy);
    EXPECT_EQ(business.mileageRateMinor, 1000);
    EXPECT_EQ(business.distanceUnit, u"km"_s);
    EXPECT_TRUE(business.isIndia());
    EXPECT_EQ(business.currency().code, u"INR"_s);
    EXPECT_TRUE(business.bank.isEmpty());
}

TEST(Business, SupplierStatePrefersTheGSTIN)
{
    // A valid GSTIN gives its first two characters as the state, so 29AAAAA0000A1ZY outranks the
    // stored 27, also when typed in small letters. Changing the last character from Y to X is
    // enough to make it invalid and bring 27 back. The stored state is returned unchecked: 99
    // comes back as 99.
    const struct {
        QString taxID;
        std::optional<QString> stateCode;
        std::optional<QString> expected;
    } rows[] = {
        { u"29AAAAA0000A1ZY"_s, u"27"_s, u"29"_s },
        { QString(), u"27"_s, u"27"_s },
        { QString(), std::nullopt, std::nullopt },
        { u"GB123456789"_s, u"07"_s, u"07"_s },
        { QString(), u"99"_s, u"99"_s },
        // Only a valid GSTIN names the state: a mistyped or half-typed one leaves the stored state.
        { u"29"_s, std::nullopt, std::nullopt },
        { u"29AAAAA0000A1ZX"_s, u"27"_s, u"27"_s },
        { u"29aaaaa0000a1zy"_s, u"27"_s, u"29"_s },
        { u"29AAA"_s, u"27"_s, u"27"_s },
    };
    for (const auto& row : rows) {
        Business business;
        business.taxID = row.taxID;
        business.stateCode = row.stateCode;
        EXPECT_EQ(business.supplierState(), row.expected) << row.taxID.toStdString();
    }
}

TEST(Business, TakesStateAndPANFromATypedGSTIN)
{
    // The PAN is the ten characters after the state: 29 AAAAA0000A 1ZY gives AAAAA0000A. It fills
    // an empty PAN but does not replace a stored one, as BBBBB1111B shows. PAN and state follow
    // different conditions: with the wrong last character X the state stays 07, yet the PAN is
    // still taken.
    const struct {
        QString typed;
        QString storedPAN;
        QString taxID;
        std::optional<QString> stateCode;
        QString pan;
    } rows[] = {
        { u"29aaaaa0000a1zy"_s, QString(), u"29AAAAA0000A1ZY"_s, u"29"_s, u"AAAAA0000A"_s },
        { u"29 AAAAA-0000A1ZY"_s, u"BBBBB1111B"_s, u"29AAAAA0000A1ZY"_s, u"29"_s, u"BBBBB1111B"_s },
        { u"2"_s, QString(), u"2"_s, u"07"_s, QString() },
        // Only a valid GSTIN names the state.
        { u"29AAA"_s, QString(), u"29AAA"_s, u"07"_s, QString() },
        { u"14INDIRANAGAR"_s, QString(), u"14INDIRANAGAR"_s, u"07"_s, QString() },
        { u"29AAAAA0000A1ZX"_s, QString(), u"29AAAAA0000A1ZX"_s, u"07"_s, u"AAAAA0000A"_s },
        { u"28ABC"_s, QString(), u"28ABC"_s, u"07"_s, QString() },
        { QString(), QString(), QString(), u"07"_s, QString() },
        // Stored cleaned, a GSTIN typed with a joiner of no width is stored without it: what is
        // stored is what the person sees, a valid GSTIN, and it gives its state and PAN.
        { u"29AAAAA0000A1Z\u200DY"_s, QString(), u"29AAAAA0000A1ZY"_s, u"29"_s, u"AAAAA0000A"_s },
    };
    for (const auto& row : rows) {
        Business business;
        // The state starts at 07, which none of the typed numbers carries, so a state left alone
        // can be told from one taken over. State and PAN must be set before takeGSTIN(), since the
        // outcome depends on them.
        business.stateCode = u"07"_s;
        business.pan = row.storedPAN;
        business.takeGSTIN(row.typed);
        EXPECT_EQ(business.taxID, row.taxID) << row.typed.toStdString();
        EXPECT_EQ(business.stateCode, row.stateCode) << row.typed.toStdString();
        EXPECT_EQ(business.pan, row.pan) << row.typed.toStdString();
    }
}

// Documents and exports write a valid GSTIN as its 15 characters under the Indian regimes, any other
// tax ID as it stands, and none of them with a character no one sees.
TEST(Business, WrittenTaxID)
{
    // Spaces and hyphens go and letters are raised only when the result is a valid GSTIN under an
    // Indian regime. The number ending in X fails that and keeps its spaces, as does the same
    // valid number under the simple regime. Invisible characters go in either case, so a lone
    // U+200B leaves an empty text.
    const struct {
        TaxRegime regime;
        QString taxID;
        QString written;
    } rows[] = {
        { TaxRegime::gstIndia, u"27 aapfu-0939f 1zv"_s, u"27AAPFU0939F1ZV"_s },
        { TaxRegime::gstComposition, u"27aapfu0939f1zv"_s, u"27AAPFU0939F1ZV"_s },
        { TaxRegime::gstIndia, u"27AAPFU0939F1Z\u200DV"_s, u"27AAPFU0939F1ZV"_s },
        { TaxRegime::gstIndia, u"27 AAPFU 0939F 1ZX"_s, u"27 AAPFU 0939F 1ZX"_s },
        { TaxRegime::gstIndia, u"\u200B"_s, QString() },
        { TaxRegime::simple, u"27 aapfu-0939f 1zv"_s, u"27 aapfu-0939f 1zv"_s },
        { TaxRegime::simple, u"GB 123\u202E 456"_s, u"GB 123 456"_s },
    };
    for (const auto& row : rows) {
        Business business;
        // The number is passed as an argument and the business's own taxID stays empty: the regime
        // is what steers the result, so the method also suits a client's number.
        business.regime = row.regime;
        EXPECT_EQ(business.writtenTaxID(row.taxID), row.written) << row.taxID.toStdString();
    }
}

TEST(Business, DisplayTaxNameAndCurrency)
{
    Business business;
    business.taxName = u"VAT"_s;
    // Composition shows GST even though taxName says VAT; the simple regime shows the name as
    // entered.
    business.regime = TaxRegime::gstComposition;
    EXPECT_EQ(business.displayTaxName(), u"GST"_s);
    business.regime = TaxRegime::simple;
    EXPECT_EQ(business.displayTaxName(), u"VAT"_s);
    EXPECT_FALSE(business.isIndia());
    business.regime = TaxRegime::none;
    business.taxName.clear();
    EXPECT_EQ(business.displayTaxName(), QString());
    // A code in small letters comes back in capitals, and this one gets an exponent of 2.
    business.homeCurrency = u"xyz"_s;
    EXPECT_EQ(business.currency().code, u"XYZ"_s);
    EXPECT_EQ(business.currency().exponent, 2);
}

TEST(BankDetails, EmptyMeansNoAccountNumberAndNoIBAN)
{
    BankDetails onlyIBAN;
    onlyIBAN.iban = u"GB29NWBK60161331926819"_s;
    EXPECT_FALSE(onlyIBAN.isEmpty());
    // Holder, bank name and the two bank codes are filled in here, but without an account number
    // or an IBAN nobody could be paid, so the details count as empty. The initialiser goes by
    // position, so reordering the fields would change what this row tests.
    BankDetails noNumbers { u"Asha"_s, QString(), u"HDFC"_s, u"HDFC0000123"_s, u"HDFCINBB"_s, QString() };
    EXPECT_TRUE(noNumbers.isEmpty());
    BankDetails space;
    // Nothing is trimmed: a single space already counts as an account number.
    space.accountNumber = u" "_s;
    EXPECT_FALSE(space.isEmpty());
}

TEST(PartySnapshot, CopiesTheClientAsItIs)
{
    Client client(u" Nimbus "_s);
    client.address = u"Bengaluru"_s;
    client.taxID = u"29aaaaa0000a1zy"_s;
    client.country = u"IN"_s;
    client.email = u"a@b.in"_s;
    client.phone = u"123"_s;
    // The snapshot neither trims the name nor raises the tax ID's letters. It also derives
    // nothing: the client's GSTIN begins with 29, yet stateCode stays absent until the client
    // itself has one.
    const PartySnapshot snapshot(client);
    EXPECT_EQ(snapshot, PartySnapshot(u" Nimbus "_s, u"Bengaluru"_s, u"29aaaaa0000a1zy"_s, u"IN"_s, u"a@b.in"_s));
    EXPECT_EQ(snapshot.stateCode, std::nullopt);
    client.stateCode = u"29"_s;
    EXPECT_EQ(PartySnapshot(client).stateCode, u"29"_s);
}

TEST(Business, EqualityAndHashSeeInsideTheBankAndTellEmptyFromAbsent)
{
    Business a;
    Business b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // A change one level down, in the bank details, must reach both the comparison and the hash.
    b.bank.iban = u"X"_s;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    b.logoFile = QString();
    EXPECT_NE(a, b); // present but empty is not absent
    EXPECT_NE(qHash(a), qHash(b));
}

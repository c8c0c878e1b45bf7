/*
 * Checks how the answers given at first start are written into a business, without opening the
 * sheet. A table pairs answers with the business expected afterwards, both built as changes to a
 * common starting value: answer() changes default answers, expect() changes britishDefaults().
 * Each case applies its answers to a fresh copy of those defaults and compares the whole business,
 * so a field changed by mistake fails as surely as one left unwritten. A second test covers which
 * names allow the user to start.
 */
#include "Sheets/OnboardingAnswers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A new library's business on a machine set to the United Kingdom: what "Elsewhere" must leave.
Business britishDefaults()
{
    // The fields are filled with values that the answers could overwrite or clear, so that both a
    // missing write and an unwanted one show up in the comparison.
    Business b;
    b.regime = TaxRegime::simple;
    b.country = u"GB"_s;
    b.homeCurrency = u"GBP"_s;
    b.taxID = u"GB123456789"_s;
    b.stateCode = u"27"_s;
    b.pan = u"ABCDE1234F"_s;
    b.taxName = u"GST"_s;
    b.fyStartMonth = 1;
    b.defaultTaxBP = 2000;
    b.receiptDateOrder = DateOrder::mdy;
    b.showUPIQR = true;
    return b;
}

struct Case {
    const char* what;
    OnboardingAnswers answers;
    Business expected;
};

Business expect(const std::function<void(Business&)>& change)
{
    Business b = britishDefaults();
    change(b);
    return b;
}

OnboardingAnswers answer(const std::function<void(OnboardingAnswers&)>& change)
{
    // Default answers mean India and registered, so a case with an empty change expects the Indian
    // values under gstIndia.
    OnboardingAnswers a;
    // The spaces and the tab around the name must be gone in the books: both helpers below expect
    // "Lotus Studio".
    a.name = u"  Lotus Studio \t"_s;
    change(a);
    return a;
}

// Sets the fields an Indian answer writes. taxName and showUPIQR are not among them and keep their
// defaults. An empty state or PAN is expected to clear the old value, not to leave it.
void indianValues(Business& b, TaxRegime regime, const QString& taxID, std::optional<QString> state, const QString& pan)
{
    b.name = u"Lotus Studio"_s;
    b.regime = regime;
    b.taxID = taxID;
    b.stateCode = std::move(state);
    b.pan = pan;
    b.taxIDLabel = u"GSTIN"_s;
    b.homeCurrency = u"INR"_s;
    b.country = u"IN"_s;
    b.fyStartMonth = 4;
    b.defaultTaxBP = 1800;
    b.receiptDateOrder = DateOrder::dmy;
}

// Sets the fields an answer from elsewhere writes. The tax ID, state, PAN, country, year start,
// default rate and receipt date order must stay as britishDefaults() has them.
void elsewhereValues(
    Business& b, TaxRegime regime, const QString& taxName, const QString& label, const QString& currency)
{
    b.name = u"Lotus Studio"_s;
    b.regime = regime;
    b.taxName = taxName;
    b.taxIDLabel = label;
    b.homeCurrency = currency;
    b.showUPIQR = false;
}

} // namespace

TEST(OnboardingAnswers, WriteTheFieldsOfTheirColumnAndLeaveTheRest)
{
    const Case cases[] = {
        { "India, registered, GSTIN typed loosely",
            answer([](OnboardingAnswers& a) { a.gstin = u"27 aapfu-0939f1zv"_s; }), expect([](Business& b) {
                // The space and the hyphen are dropped and the letters raised. The first two
                // characters, 27, then give the state and the next ten, AAPFU0939F, give the PAN.
                indianValues(b, TaxRegime::gstIndia, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s);
            }) },
        { "India, registered, no GSTIN", answer([](OnboardingAnswers&) {}),
            expect([](Business& b) { indianValues(b, TaxRegime::gstIndia, QString(), std::nullopt, QString()); }) },
        { "India, ten characters of a GSTIN", answer([](OnboardingAnswers& a) { a.gstin = u"27ABCDE123"_s; }),
            expect(
                [](Business& b) { indianValues(b, TaxRegime::gstIndia, u"27ABCDE123"_s, std::nullopt, QString()); }) },
        // Only a valid GSTIN names the state.
        { "India, a GSTIN with a wrong check character",
            answer([](OnboardingAnswers& a) { a.gstin = u"27ABCDE1234F1Z5"_s; }), expect([](Business& b) {
                // The text is kept as typed and the PAN is still taken from it, though no state is
                // set. The ten-character entry above is too short to give even a PAN.
                indianValues(b, TaxRegime::gstIndia, u"27ABCDE1234F1Z5"_s, std::nullopt, u"ABCDE1234F"_s);
            }) },
        { "India, an unknown state", answer([](OnboardingAnswers& a) { a.gstin = u"99ABCDE1234F1Z5"_s; }),
            expect([](Business& b) {
                // No state has the code 99, so the result has the same shape as for a wrong check
                // character.
                indianValues(b, TaxRegime::gstIndia, u"99ABCDE1234F1Z5"_s, std::nullopt, u"ABCDE1234F"_s);
            }) },
        { "India, not registered, GSTIN typed before", answer([](OnboardingAnswers& a) {
             a.registered = false;
             a.gstin = u"27AAPFU0939F1ZV"_s;
         }),
            expect([](Business& b) {
                // Not being registered changes just the regime: the GSTIN typed earlier is still
                // stored, with its state and PAN.
                indianValues(b, TaxRegime::none, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s);
            }) },
        { "Elsewhere, VAT", answer([](OnboardingAnswers& a) {
             a.india = false;
             a.currency = u"EUR"_s;
             a.taxName = u"VAT"_s;
         }),
            expect([](Business& b) { elsewhereValues(b, TaxRegime::simple, u"VAT"_s, u"VAT no."_s, u"EUR"_s); }) },
        { "Elsewhere, GST is not an Indian regime", answer([](OnboardingAnswers& a) {
             a.india = false;
             a.currency = u"AUD"_s;
             // The name GST alone must not select gstIndia; the regime follows the answer about
             // the country.
             a.taxName = u"GST"_s;
         }),
            expect([](Business& b) { elsewhereValues(b, TaxRegime::simple, u"GST"_s, u"Tax ID"_s, u"AUD"_s); }) },
        { "Elsewhere, sales tax", answer([](OnboardingAnswers& a) {
             a.india = false;
             a.currency = u"USD"_s;
             a.taxName = u"Sales tax"_s;
         }),
            expect([](Business& b) { elsewhereValues(b, TaxRegime::simple, u"Sales tax"_s, u"Tax ID"_s, u"USD"_s); }) },
        { "Elsewhere, no tax", answer([](OnboardingAnswers& a) {
             a.india = false;
             a.currency = u"GBP"_s;
             // "None" is not stored as a name: the regime becomes none and the tax name falls back
             // to "Tax".
             a.taxName = u"None"_s;
             a.gstin = u"27ABCDE1234F1Z5"_s; // typed while in India: stays out of the books
         }),
            expect([](Business& b) { elsewhereValues(b, TaxRegime::none, u"Tax"_s, u"Tax ID"_s, u"GBP"_s); }) },
    };
    for (const Case& c : cases) {
        // A new copy for each case, so nothing written by one case can hide a missing write in the
        // next.
        Business business = britishDefaults();
        c.answers.applyTo(business);
        EXPECT_EQ(business, c.expected) << c.what;
    }
}

TEST(OnboardingAnswers, StartNeedsANameBesidesSpacesAndTabs)
{
    // Blank here covers spaces, tabs and Unicode spaces such as the no-break space U+00A0 and the
    // em space U+2003.
    const struct {
        QString name;
        bool canStart;
    } cases[] = {
        { QString(), false }, { u"   "_s, false }, { u"\t\u00A0\u2003"_s, false }, { u" a "_s, true },
        { u"\n"_s, true }, // a line break is not white space here
    };
    for (const auto& c : cases) {
        OnboardingAnswers a;
        a.name = c.name;
        EXPECT_EQ(a.canStart(), c.canStart) << qPrintable(c.name);
    }
}

/*
 * Turns the first-run answers into fields of a Business, along one of two branches: India sets
 * fixed values around the GSTIN, elsewhere takes the currency and tax name from the answers.
 */
#include "OnboardingAnswers.h"

#include "Support/TextTrim.h"
#include "Tax/GSTIN.h"

using namespace Qt::Literals::StringLiterals;

const QStringList& OnboardingAnswers::taxNames()
{
    static const QStringList names { u"VAT"_s, u"GST"_s, u"Sales tax"_s, u"None"_s };
    return names;
}

bool OnboardingAnswers::canStart() const
{
    return !trimmedHorizontally(name).isEmpty();
}

void OnboardingAnswers::applyTo(Business& business) const
{
    business.name = trimmedHorizontally(name).toString();
    if (india) {
        business.regime = registered ? TaxRegime::gstIndia : TaxRegime::none;
        // Set before the state and PAN, which are both read from this cleaned value and not from
        // the raw answer.
        business.taxID = GSTIN::clean(gstin);
        // Only a valid GSTIN names the state; the State setting is there for the rest.
        business.stateCode = GSTIN::isValid(business.taxID) ? GSTIN::stateCode(business.taxID) : std::nullopt;
        business.pan = GSTIN::pan(business.taxID).value_or(QString());
        business.taxIDLabel = u"GSTIN"_s;
        business.homeCurrency = u"INR"_s;
        business.country = u"IN"_s;
        business.fyStartMonth = 4;
        business.defaultTaxBP = 1800;
        business.receiptDateOrder = DateOrder::dmy;
    } else {
        // "None" is a choice and not a name to print: it turns the regime off and stores "Tax" as
        // the name.
        const bool untaxed = taxName == u"None"_s;
        business.regime = untaxed ? TaxRegime::none : TaxRegime::simple;
        business.taxName = untaxed ? u"Tax"_s : taxName;
        business.taxIDLabel = taxName == u"VAT"_s ? u"VAT no."_s : u"Tax ID"_s;
        business.homeCurrency = currency;
        business.showUPIQR = false;
    }
}

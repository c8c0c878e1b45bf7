/*
 * Lists the tax regimes, gives each a text key and a title, and answers two questions about them.
 * The two tests cut the regimes differently: gstComposition is Indian but charges no tax, while
 * simple charges tax but is not Indian.
 */
#include "TaxRegime.h"

using namespace Qt::Literals::StringLiterals;

template <>
const QList<TaxRegime>& allCases<TaxRegime>()
{
    static const QList<TaxRegime> cases
        = { TaxRegime::gstIndia, TaxRegime::gstComposition, TaxRegime::simple, TaxRegime::none };
    return cases;
}

QString rawValue(TaxRegime regime)
{
    switch (regime) {
    case TaxRegime::gstIndia:
        return u"gstIndia"_s;
    case TaxRegime::gstComposition:
        return u"gstComposition"_s;
    case TaxRegime::simple:
        return u"simple"_s;
    case TaxRegime::none:
        return u"none"_s;
    }
    return {};
}

QString title(TaxRegime regime)
{
    switch (regime) {
    case TaxRegime::gstIndia:
        return u"GST (India, regular)"_s;
    case TaxRegime::gstComposition:
        return u"GST (India, composition scheme)"_s;
    case TaxRegime::simple:
        return u"VAT / sales tax"_s;
    case TaxRegime::none:
        return u"Not registered for tax"_s;
    }
    return {};
}

bool isIndia(TaxRegime regime)
{
    return regime == TaxRegime::gstIndia || regime == TaxRegime::gstComposition;
}

// Agrees with PlaceOfSupply::supplyType, which returns noTax for the two regimes left out here.
bool chargesTax(TaxRegime regime)
{
    return regime == TaxRegime::gstIndia || regime == TaxRegime::simple;
}

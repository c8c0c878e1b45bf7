/*
 * Lists the supply types, gives each a text key and a title, and sorts them with three yes/no
 * tests. TaxSplit::compute uses chargesNoTax to return early, then picks the components in a
 * switch of its own. A new supply type needs a place in the list, in both switches here and in
 * whichever tests apply to it.
 */
#include "SupplyType.h"

using namespace Qt::Literals::StringLiterals;

template <>
const QList<SupplyType>& allCases<SupplyType>()
{
    static const QList<SupplyType> cases
        = { SupplyType::intraState, SupplyType::interState, SupplyType::exportLUT, SupplyType::exportWithIGST,
              SupplyType::sezLUT, SupplyType::sezWithIGST, SupplyType::simple, SupplyType::noTax };
    return cases;
}

QString rawValue(SupplyType supply)
{
    switch (supply) {
    case SupplyType::intraState:
        return u"intraState"_s;
    case SupplyType::interState:
        return u"interState"_s;
    case SupplyType::exportLUT:
        return u"exportLUT"_s;
    case SupplyType::exportWithIGST:
        return u"exportWithIGST"_s;
    case SupplyType::sezLUT:
        return u"sezLUT"_s;
    case SupplyType::sezWithIGST:
        return u"sezWithIGST"_s;
    case SupplyType::simple:
        return u"simple"_s;
    case SupplyType::noTax:
        return u"noTax"_s;
    }
    // Reached only by a value outside the enum, which gives a null string.
    return {};
}

QString title(SupplyType supply)
{
    switch (supply) {
    case SupplyType::intraState:
        return u"Within the state (CGST + SGST)"_s;
    case SupplyType::interState:
        return u"Between states (IGST)"_s;
    case SupplyType::exportLUT:
        return u"Export under LUT (no IGST)"_s;
    case SupplyType::exportWithIGST:
        return u"Export with IGST paid"_s;
    case SupplyType::sezLUT:
        return u"SEZ unit under LUT (no IGST)"_s;
    case SupplyType::sezWithIGST:
        return u"SEZ unit with IGST"_s;
    case SupplyType::simple:
        return u"Standard"_s;
    case SupplyType::noTax:
        return u"No tax charged"_s;
    }
    return {};
}

// Overlaps with isZeroRated only in the two LUT types: noTax is not zero-rated, and exportWithIGST
// is zero-rated yet bears tax.
bool chargesNoTax(SupplyType supply)
{
    return supply == SupplyType::exportLUT || supply == SupplyType::sezLUT || supply == SupplyType::noTax;
}

bool isZeroRated(SupplyType supply)
{
    return supply == SupplyType::exportLUT || supply == SupplyType::exportWithIGST || supply == SupplyType::sezLUT
        || supply == SupplyType::sezWithIGST;
}

// These are the three types for which TaxSplit::compute fills igst, so the two must change
// together.
bool usesIGST(SupplyType supply)
{
    return supply == SupplyType::interState || supply == SupplyType::exportWithIGST
        || supply == SupplyType::sezWithIGST;
}

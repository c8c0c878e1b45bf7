/*
 * Turns the business's regime, the two parties' states and the client's country into a supply
 * type, and picks a starting place of supply for a client.
 */
#include "PlaceOfSupply.h"

#include "GSTIN.h"
#include "IndianState.h"

using namespace Qt::Literals::StringLiterals;

namespace PlaceOfSupply {

bool isForeignCountry(const QString& country)
{
    return !country.isEmpty() && country.toUpper() != u"IN"_s && country.toLower() != u"india"_s;
}

SupplyType supplyType(TaxRegime regime, const std::optional<QString>& supplierState, const std::optional<QString>& pos,
    const QString& clientCountry, bool sez, bool lut)
{
    switch (regime) {
    case TaxRegime::gstComposition:
    case TaxRegime::none:
        return SupplyType::noTax;
    case TaxRegime::simple:
        return SupplyType::simple;
    case TaxRegime::gstIndia:
        break;
    }
    // Country is tested before SEZ, so a foreign client with sez set still counts as an export.
    if (isForeignCountry(clientCountry))
        return lut ? SupplyType::exportLUT : SupplyType::exportWithIGST;
    if (sez)
        return lut ? SupplyType::sezLUT : SupplyType::sezWithIGST;
    // Only two known, different codes make a sale inter-state; a missing one falls through to
    // intraState.
    if (supplierState && pos && *supplierState != *pos)
        return SupplyType::interState;
    return SupplyType::intraState;
}

std::optional<QString> defaultPOS(
    const QString& clientGSTIN, const std::optional<QString>& clientState, const std::optional<QString>& supplierState)
{
    if (auto fromGSTIN = GSTIN::stateCode(clientGSTIN))
        return fromGSTIN;
    // A code that IndianState::of does not know is passed over for the supplier's.
    if (clientState && IndianState::of(clientState))
        return clientState;
    return supplierState;
}

} // namespace PlaceOfSupply

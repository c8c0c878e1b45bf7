#pragma once

#include "SupplyType.h"
#include "TaxRegime.h"

#include <optional>

// How a sale is taxed: its supply type and a client's default place of supply.
namespace PlaceOfSupply {

// True when a country text is neither empty nor "IN" (any case) nor "india" (any case).
bool isForeignCountry(const QString& country);

SupplyType supplyType(TaxRegime regime, const std::optional<QString>& supplierState, const std::optional<QString>& pos,
    const QString& clientCountry, bool sez, bool lut);

// The state of the client's GSTIN, else the client's known state code, else the supplier's.
std::optional<QString> defaultPOS(
    const QString& clientGSTIN, const std::optional<QString>& clientState, const std::optional<QString>& supplierState);

} // namespace PlaceOfSupply

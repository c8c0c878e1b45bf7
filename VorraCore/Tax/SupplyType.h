/*
 * Names the tax treatments a sale can have and declares the functions that list, label and test
 * them.
 */
#pragma once

#include "Support/EnumCases.h"

// The GST treatment of one sale.
enum class SupplyType { intraState, interState, exportLUT, exportWithIGST, sezLUT, sezWithIGST, simple, noTax };

template <>
const QList<SupplyType>& allCases<SupplyType>();
QString rawValue(SupplyType supply);
QString title(SupplyType supply);
bool chargesNoTax(SupplyType supply);
bool isZeroRated(SupplyType supply);
bool usesIGST(SupplyType supply);

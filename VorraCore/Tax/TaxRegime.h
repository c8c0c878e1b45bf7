#pragma once

#include "Support/EnumCases.h"

// The business's tax regime: the two Indian GST regimes, a simple VAT or sales tax, or none.
enum class TaxRegime { gstIndia, gstComposition, simple, none };

template <>
const QList<TaxRegime>& allCases<TaxRegime>();
QString rawValue(TaxRegime regime);
QString title(TaxRegime regime);
// India mode: GST fields, wording and checks.
bool isIndia(TaxRegime regime);
// Whether new lines get the business's default tax rate.
bool chargesTax(TaxRegime regime);

#pragma once

#include <QList>

// The tax rates offered in the rate pickers, in basis points (1800 is 18 %).
namespace TaxRates {
// Current GST rates, offered in India mode.
const QList<qint64>& gst();
// Older GST rates, offered under "Older slabs" in India mode.
const QList<qint64>& gstLegacy();
// Rates offered outside India mode.
const QList<qint64>& common();
} // namespace TaxRates

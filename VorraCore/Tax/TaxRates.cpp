/*
 * Holds three fixed rate lists, each built on its first call and then handed out by reference.
 */
#include "TaxRates.h"

namespace TaxRates {

const QList<qint64>& gst()
{
    // 25 is 0.25 % and 4000 is 40 %.
    static const QList<qint64> rates = { 0, 25, 300, 500, 1800, 4000 };
    return rates;
}

const QList<qint64>& gstLegacy()
{
    static const QList<qint64> rates = { 1200, 2800 };
    return rates;
}

const QList<qint64>& common()
{
    static const QList<qint64> rates = { 0, 500, 1000, 1500, 2000, 2100, 2300, 2500 };
    return rates;
}

} // namespace TaxRates

/*
 * Works out tax by component in whole minor units, either from a rate and a supply type or by
 * dividing an amount already paid. Sums and differences saturate in each component, so a huge
 * figure stops at the end of the 64-bit range instead of wrapping.
 */
#include "TaxSplit.h"

#include "Money/MoneyMath.h"

#include <QHashFunctions>

using MoneyMath::saturatingAdd;
using MoneyMath::saturatingSub;

qint64 TaxSplit::total() const
{
    // Added in 128 bits and clamped once at the end, so large components that cancel out still
    // give the exact sum.
    return MoneyMath::saturate(static_cast<__int128>(cgst) + sgst + igst + other);
}

TaxSplit TaxSplit::negated() const
{
    // Subtracts from zero because a plain minus on the lowest qint64 would overflow.
    return { saturatingSub(0, cgst), saturatingSub(0, sgst), saturatingSub(0, igst), saturatingSub(0, other) };
}

TaxSplit TaxSplit::compute(qint64 taxable, qint64 rateBP, SupplyType supply)
{
    if (rateBP <= 0 || chargesNoTax(supply))
        return {};
    switch (supply) {
    case SupplyType::intraState: {
        // Half the rate, worked out once so both parts are equal: 10000 at 1800 gives 900 and 900.
        const qint64 half = MoneyMath::mulDiv(taxable, rateBP, 20000);
        return { half, half, 0, 0 };
    }
    case SupplyType::interState:
    case SupplyType::exportWithIGST:
    case SupplyType::sezWithIGST:
        return { 0, 0, MoneyMath::mulDiv(taxable, rateBP, 10000), 0 };
    case SupplyType::simple:
        return { 0, 0, 0, MoneyMath::mulDiv(taxable, rateBP, 10000) };
    case SupplyType::exportLUT:
    case SupplyType::sezLUT:
    case SupplyType::noTax:
        return {};
    }
    return {};
}

TaxSplit TaxSplit::fromPaid(
    qint64 total, const std::optional<QString>& vendorState, const std::optional<QString>& buyerState, bool india)
{
    if (!india)
        return { 0, 0, 0, total };
    // If either state is unknown, the tax is divided as within one state.
    if (vendorState && buyerState && *vendorState != *buyerState)
        return { 0, 0, total, 0 };
    const qint64 cgst = total / 2; // truncates toward zero; the odd unit goes to SGST
    // Taking the rest by subtraction keeps the sum equal to total: 101 gives 50 and 51, -101 gives
    // -50 and -51.
    return { cgst, total - cgst, 0, 0 };
}

size_t qHash(const TaxSplit& tax, size_t seed) noexcept
{
    return qHashMulti(seed, tax.cgst, tax.sgst, tax.igst, tax.other);
}

TaxSplit operator+(const TaxSplit& a, const TaxSplit& b)
{
    return { saturatingAdd(a.cgst, b.cgst), saturatingAdd(a.sgst, b.sgst), saturatingAdd(a.igst, b.igst),
        saturatingAdd(a.other, b.other) };
}

TaxSplit operator-(const TaxSplit& a, const TaxSplit& b)
{
    return { saturatingSub(a.cgst, b.cgst), saturatingSub(a.sgst, b.sgst), saturatingSub(a.igst, b.igst),
        saturatingSub(a.other, b.other) };
}

TaxSplit& operator+=(TaxSplit& a, const TaxSplit& b)
{
    a = a + b;
    return a;
}

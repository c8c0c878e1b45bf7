#pragma once

#include "SupplyType.h"

#include <optional>

// An amount of tax by component, in minor units of the currency of the record that holds it.
struct TaxSplit {
    qint64 cgst = 0;
    qint64 sgst = 0; // SGST, or UTGST in a union territory
    qint64 igst = 0;
    qint64 other = 0; // tax outside GST

    // The sum of the four components (saturated at the ends of the 64-bit range).
    qint64 total() const;
    TaxSplit negated() const;
    bool isZero() const { return cgst == 0 && sgst == 0 && igst == 0 && other == 0; }

    // Tax charged at a rate on a taxable value under a supply type.
    static TaxSplit compute(qint64 taxable, qint64 rateBP, SupplyType supply);
    // A paid tax divided between the components from the two parties' states.
    static TaxSplit fromPaid(
        qint64 total, const std::optional<QString>& vendorState, const std::optional<QString>& buyerState, bool india);

    bool operator==(const TaxSplit&) const = default;
};

TaxSplit operator+(const TaxSplit& a, const TaxSplit& b);
// For hashes of records that hold a split (QHash and the figures' change checks).
size_t qHash(const TaxSplit& tax, size_t seed = 0) noexcept;
TaxSplit operator-(const TaxSplit& a, const TaxSplit& b);
TaxSplit& operator+=(TaxSplit& a, const TaxSplit& b);

#pragma once

#include "Models/Document.h"
#include "Tax/TaxSplit.h"

#include <QList>
#include <QString>

// The money of one document line.
struct LineTotals {
    qint64 gross = 0; // quantity × unit price
    qint64 discount = 0;
    qint64 taxable = 0; // gross − discount
    TaxSplit tax;

    qint64 total() const;

    bool operator==(const LineTotals&) const = default;
};

// The lines of one tax rate taken together.
struct RateGroup {
    qint64 rateBP = 0;
    qint64 taxable = 0;
    TaxSplit tax;

    qint64 id() const { return rateBP; }

    bool operator==(const RateGroup&) const = default;
};

// The lines of one HSN/SAC code at one tax rate.
struct HSNGroup {
    QString hsn; // as typed on the lines, may be empty
    qint64 rateBP = 0;
    qint64 qtyMilli = 0;
    QString unit; // the unit of the group's first line
    qint64 taxable = 0;
    TaxSplit tax;

    // The code, "|" and the rate: "998314|1800".
    QString id() const;

    bool operator==(const HSNGroup&) const = default;
};

// The money of a whole document.
struct DocTotals {
    QList<LineTotals> lines;
    qint64 subtotal = 0; // gross amounts before discounts
    qint64 discount = 0;
    qint64 taxable = 0;
    TaxSplit tax;
    qint64 roundOff = 0; // total minus the unrounded total
    qint64 total = 0;
    QList<RateGroup> byRate; // ascending by rate
    QList<HSNGroup> byHSN; // ascending by code (code points), then by rate

    bool operator==(const DocTotals&) const = default;
};

size_t qHash(const LineTotals& totals, size_t seed = 0) noexcept;
size_t qHash(const RateGroup& group, size_t seed = 0) noexcept;
size_t qHash(const HSNGroup& group, size_t seed = 0) noexcept;
size_t qHash(const DocTotals& totals, size_t seed = 0) noexcept;

// Document arithmetic: per line, then summed; never tax on grouped values. Sums that leave the
// 64-bit range stop at its ends.
namespace DocMath {

LineTotals line(const Line& line, SupplyType supply);
// Whether the line's amounts keep their true values: its quantity × price, and its total with the
// tax on it, within the 64-bit range, where line() would hold them at its end.
bool fits(const Line& line, SupplyType supply);
DocTotals totals(const Document& document);

// The `taxable` and `total` of totals(document) alone, without the lists.
struct Sums {
    qint64 taxable = 0;
    qint64 total = 0;
};
Sums sums(const Document& document);
// The `total` of totals(document) alone: for the many callers that need only it.
qint64 total(const Document& document);

} // namespace DocMath

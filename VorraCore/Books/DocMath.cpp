#include "DocMath.h"

#include "Money/Currency.h"
#include "Money/MoneyMath.h"
#include "Support/CodePointOrder.h"

#include <QHash>
#include <QHashFunctions>
#include <algorithm>

using MoneyMath::saturatingAdd;
using MoneyMath::saturatingSub;

namespace {

qint64 unrounded(qint64 taxable, const TaxSplit& tax)
{
    return MoneyMath::saturate(static_cast<__int128>(taxable) + tax.cgst + tax.sgst + tax.igst + tax.other);
}

// Whole currency units when the document rounds and its currency has decimals.
qint64 rounded(qint64 amount, const Document& document)
{
    if (!document.roundOff)
        return amount;
    const qint64 scale = Currency::of(document.currency).scale();
    return scale >= 2 ? MoneyMath::roundToWhole(amount, scale) : amount;
}

} // namespace

qint64 LineTotals::total() const
{
    return unrounded(taxable, tax);
}

QString HSNGroup::id() const
{
    return hsn + u'|' + QString::number(rateBP);
}

size_t qHash(const LineTotals& totals, size_t seed) noexcept
{
    return qHash(totals.tax, qHashMulti(seed, totals.gross, totals.discount, totals.taxable));
}

size_t qHash(const RateGroup& group, size_t seed) noexcept
{
    return qHash(group.tax, qHashMulti(seed, group.rateBP, group.taxable));
}

size_t qHash(const HSNGroup& group, size_t seed) noexcept
{
    return qHash(group.tax, qHashMulti(seed, group.hsn, group.rateBP, group.qtyMilli, group.unit, group.taxable));
}

size_t qHash(const DocTotals& totals, size_t seed) noexcept
{
    seed = qHashRange(totals.lines.begin(), totals.lines.end(), seed);
    seed = qHash(totals.tax, qHashMulti(seed, totals.subtotal, totals.discount, totals.taxable));
    seed = qHashMulti(seed, totals.roundOff, totals.total);
    seed = qHashRange(totals.byRate.begin(), totals.byRate.end(), seed);
    return qHashRange(totals.byHSN.begin(), totals.byHSN.end(), seed);
}

namespace DocMath {

LineTotals line(const Line& line, SupplyType supply)
{
    LineTotals result;
    result.gross = MoneyMath::mulDiv(line.qtyMilli, line.priceMinor, 1000);
    result.discount = MoneyMath::mulDiv(result.gross, line.discountBP, 10000);
    result.taxable = saturatingSub(result.gross, result.discount);
    result.tax = TaxSplit::compute(result.taxable, line.taxBP, supply);
    return result;
}

bool fits(const Line& line, SupplyType supply)
{
    if (!MoneyMath::checkedMulDiv(line.qtyMilli, line.priceMinor, 1000))
        return false;
    const LineTotals totals = DocMath::line(line, supply);
    const TaxSplit& tax = totals.tax;
    const __int128 total = static_cast<__int128>(totals.taxable) + tax.cgst + tax.sgst + tax.igst + tax.other;
    return MoneyMath::saturate(total) == total;
}

DocTotals totals(const Document& document)
{
    DocTotals result;
    result.lines.reserve(document.lines.size());
    QHash<qint64, qsizetype> rateIndex;
    QHash<QString, qsizetype> hsnIndex;
    for (const Line& entry : document.lines) {
        const LineTotals money = line(entry, document.supply);
        result.lines.append(money);
        result.subtotal = saturatingAdd(result.subtotal, money.gross);
        result.discount = saturatingAdd(result.discount, money.discount);
        result.taxable = saturatingAdd(result.taxable, money.taxable);
        result.tax += money.tax;

        auto rate = rateIndex.constFind(entry.taxBP);
        if (rate == rateIndex.cend()) {
            rate = rateIndex.insert(entry.taxBP, result.byRate.size());
            result.byRate.append(RateGroup { entry.taxBP, 0, {} });
        }
        RateGroup& rateGroup = result.byRate[*rate];
        rateGroup.taxable = saturatingAdd(rateGroup.taxable, money.taxable);
        rateGroup.tax += money.tax;

        const QString key = entry.hsn + u'|' + QString::number(entry.taxBP);
        auto code = hsnIndex.constFind(key);
        if (code == hsnIndex.cend()) {
            code = hsnIndex.insert(key, result.byHSN.size());
            result.byHSN.append(HSNGroup { entry.hsn, entry.taxBP, 0, entry.unit, 0, {} });
        }
        HSNGroup& hsnGroup = result.byHSN[*code];
        hsnGroup.qtyMilli = saturatingAdd(hsnGroup.qtyMilli, entry.qtyMilli);
        hsnGroup.taxable = saturatingAdd(hsnGroup.taxable, money.taxable);
        hsnGroup.tax += money.tax;
    }
    const qint64 plain = unrounded(result.taxable, result.tax);
    result.total = rounded(plain, document);
    result.roundOff = saturatingSub(result.total, plain);

    std::sort(result.byRate.begin(), result.byRate.end(),
        [](const RateGroup& a, const RateGroup& b) { return a.rateBP < b.rateBP; });
    std::stable_sort(result.byHSN.begin(), result.byHSN.end(), [](const HSNGroup& a, const HSNGroup& b) {
        if (a.hsn != b.hsn)
            return codePointLess(a.hsn, b.hsn);
        return a.rateBP < b.rateBP;
    });
    return result;
}

Sums sums(const Document& document)
{
    qint64 taxable = 0;
    TaxSplit tax;
    for (const Line& entry : document.lines) {
        const LineTotals money = line(entry, document.supply);
        taxable = saturatingAdd(taxable, money.taxable);
        tax += money.tax;
    }
    return { taxable, rounded(unrounded(taxable, tax), document) };
}

qint64 total(const Document& document)
{
    return sums(document).total;
}

} // namespace DocMath

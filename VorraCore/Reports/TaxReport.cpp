// The tax summary of a period and its regrouping as the monthly GST return.
#include "Reports.h"

#include "HomeMoney.h"

#include "Books/DocMath.h"
#include "Tax/GSTIN.h"

namespace {

// The split of an expense's tax as stored when it adds up to the tax; otherwise worked out again
// from the two parties' states, for the summary only.
TaxSplit claimedSplit(const Business& business, const Expense& expense)
{
    const TaxSplit& stored = expense.taxSplit;
    const __int128 sum = static_cast<__int128>(stored.cgst) + stored.sgst + stored.igst + stored.other;
    if (sum == expense.tax)
        return stored;
    return TaxSplit::fromPaid(
        expense.tax, GSTIN::stateCode(expense.vendorTaxID), business.supplierState(), business.isIndia());
}

// The tax claimed on the period's expenses, and how many expenses claimed some.
TaxSplit claimedInput(const Library& library, const Period& period, qint64& count)
{
    const HomeMoney home(library);
    WideSplit input;
    for (const Expense& expense : library.expenses) {
        if (!period.contains(expense.date) || !expense.claimTax || expense.tax <= 0)
            continue;
        input.add(home.of(expense, claimedSplit(library.business, expense)));
        count += 1;
    }
    return input.result();
}

} // namespace

TaxSummary Reports::taxSummary(const Period& period) const
{
    const HomeMoney home(lib);
    WideSum outputTaxable, creditTaxable;
    WideSplit output, credits;
    for (const Document& document : lib.documents) {
        if (document.state != DocState::issued || !period.contains(document.issueDate))
            continue;
        if (document.kind == DocKind::invoice) {
            const DocTotals totals = DocMath::totals(document);
            outputTaxable.add(home.of(document, totals.taxable));
            output.add(home.of(document, totals.tax));
        } else if (document.kind == DocKind::creditNote) {
            const DocTotals totals = DocMath::totals(document);
            creditTaxable.add(home.of(document, totals.taxable));
            credits.add(home.of(document, totals.tax));
        }
    }
    TaxSummary summary;
    summary.outputTaxable = outputTaxable.result();
    summary.output = output.result();
    summary.creditNotesTaxable = creditTaxable.result();
    summary.creditNotes = credits.result();
    summary.input = claimedInput(lib, period, summary.inputCount);
    return summary;
}

GSTR3B Reports::gstr3b(const Period& period) const
{
    const HomeMoney home(lib);
    WideSum outwardTaxable, zeroRatedTaxable, zeroRatedIGST, nilExempt;
    WideSplit outwardTax;
    for (const Document& document : lib.documents) {
        if (document.state != DocState::issued || !period.contains(document.issueDate))
            continue;
        if (document.kind != DocKind::invoice && document.kind != DocKind::creditNote)
            continue;
        const bool isCredit = document.kind == DocKind::creditNote;
        const DocTotals totals = DocMath::totals(document);
        if (isZeroRated(document.supply)) {
            // Exports and supplies to SEZ units, whoever the client.
            const qint64 taxable = home.of(document, totals.taxable);
            const qint64 igst = home.of(document, totals.tax.igst);
            isCredit ? zeroRatedTaxable.subtract(taxable) : zeroRatedTaxable.add(taxable);
            isCredit ? zeroRatedIGST.subtract(igst) : zeroRatedIGST.add(igst);
            continue;
        }
        // A credit note is taken rate by rate like an invoice, so one that reverses a sale with
        // lines at 0 % takes those off the nil-rated supplies, not off the taxable ones.
        for (const RateGroup& group : totals.byRate) {
            const qint64 taxable = home.of(document, group.taxable);
            if (group.rateBP == 0) {
                isCredit ? nilExempt.subtract(taxable) : nilExempt.add(taxable);
                continue;
            }
            const TaxSplit tax = home.of(document, group.tax);
            isCredit ? outwardTaxable.subtract(taxable) : outwardTaxable.add(taxable);
            isCredit ? outwardTax.subtract(tax) : outwardTax.add(tax);
        }
    }
    GSTR3B result;
    result.outwardTaxable = outwardTaxable.result();
    result.outwardTax = outwardTax.result();
    result.zeroRatedTaxable = zeroRatedTaxable.result();
    result.zeroRatedIGST = zeroRatedIGST.result();
    result.nilExemptTaxable = nilExempt.result();
    qint64 claims = 0;
    result.itc = claimedInput(lib, period, claims);
    result.itc.other = 0;
    return result;
}

/*
 * Keeps expenses in step with the invoices, bank lines and tax rules around them. Billing an
 * expense leaves two marks, the invoice's id on the expense and the expense's id on the new line;
 * unbilledExpenses and rebill go by the first, deleteExpense by the second. The tax functions work
 * out how a vendor's tax is split and whether it can be claimed, from the vendor's tax number and
 * the business's own state. Amounts pass into the home currency at the expense's rate, and from
 * there into an invoice's currency at the invoice's rate.
 */
#include "Expenses.h"

#include "Books/BooksError.h"
#include "Money/MoneyMath.h"
#include "Tax/GSTIN.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 toHomeCurrency(const Library& library, qint64 amount, const Expense& expense)
{
    return MoneyMath::convert(amount, Currency::of(expense.currency), library.home(), expense.rateMicros);
}

// The home cost of an expense in the invoice's currency, at the invoice's own rate (1 when it has
// none). Worked in 128 bits: the cost times the decimals and the rate's scale passes 64 bits.
qint64 priceOnInvoice(const Library& library, const Document& invoice, qint64 homeCostMinor)
{
    const Currency invoiceCurrency = Currency::of(invoice.currency);
    if (invoiceCurrency.code == library.business.homeCurrency)
        return homeCostMinor;
    // A rate of zero or less counts as 1, which also keeps the denominator below from being zero.
    const qint64 rate = invoice.rateMicros > 0 ? invoice.rateMicros : 1'000'000;
    const __int128 numerator = static_cast<__int128>(homeCostMinor) * invoiceCurrency.scale() * 1'000'000;
    const __int128 denominator = static_cast<__int128>(rate) * library.home().scale();
    // With both scales at 100, a home cost of 830000 at a rate of 83000000 gives 830000 * 100 *
    // 1000000 / (83000000 * 100) = 10000, so 8300.00 at home becomes 100.00 on the invoice.
    return MoneyMath::roundedQuotient(numerator, denominator);
}

Line rebillLine(const Library& library, const Expense& expense, qint64 price)
{
    Line line;
    line.name = u"Reimbursable: "_s + (expense.vendor.isEmpty() ? u"expense"_s : expense.vendor);
    const std::optional<Category> category = library.category(expense.categoryID);
    line.detail = expense.date.formatted(u"d MMM yyyy") + u" \u00B7 "_s + (category ? category->name : u"Expense"_s);
    line.hsn.clear();
    // Quantities are in thousandths, so this is one unit and the price carries the whole cost.
    line.qtyMilli = 1000;
    line.unit = u"nos"_s;
    line.priceMinor = price;
    line.discountBP = 0;
    line.taxBP = library.business.defaultTaxBP;
    // deleteExpense finds the line again by this id.
    line.expenseID = expense.id;
    return line;
}

} // namespace

QList<Expense> unbilledExpenses(const Library& library, const std::optional<QUuid>& clientID)
{
    QList<Expense> result;
    for (const Expense& expense : library.expenses) {
        if (!expense.billable || expense.rebilledInvoiceID)
            continue;
        // Without a client given the filter is off, and expenses that have no client pass as well.
        if (clientID && expense.clientID != clientID)
            continue;
        result.append(expense);
    }
    std::stable_sort(result.begin(), result.end(), [](const Expense& a, const Expense& b) { return a.date < b.date; });
    return result;
}

void rebill(Library& library, const QList<QUuid>& expenseIDs, const QUuid& invoiceID)
{
    const auto invoiceAt = std::find_if(library.documents.cbegin(), library.documents.cend(),
        [&](const Document& document) { return document.id == invoiceID; });
    if (invoiceAt == library.documents.cend() || invoiceAt->kind != DocKind::invoice)
        throw BooksError(BooksError::Kind::notInvoice);
    if (invoiceAt->state != DocState::draft)
        throw BooksError(BooksError::Kind::notDraft);
    const qsizetype invoiceIndex = invoiceAt - library.documents.cbegin();

    // Worked on copies and stored at the end, so the books change all at once.
    Document invoice = *invoiceAt;
    RecordList<Expense> expenses = library.expenses;
    bool changed = false;
    for (const QUuid& expenseID : expenseIDs) {
        const auto expenseAt = std::find_if(
            expenses.begin(), expenses.end(), [&](const Expense& expense) { return expense.id == expenseID; });
        // The mark is read from the working copy, so an id given twice is billed once: the first
        // round sets it and the second skips here.
        if (expenseAt == expenses.end() || expenseAt->rebilledInvoiceID)
            continue;
        const qint64 price = priceOnInvoice(library, invoice, homeCost(library, *expenseAt));
        invoice.lines.append(rebillLine(library, *expenseAt, price));
        expenseAt->rebilledInvoiceID = invoice.id;
        changed = true;
    }
    // Leaves the stored lists untouched when every id was unknown or already billed.
    if (!changed)
        return;
    library.expenses = std::move(expenses);
    library.documents[invoiceIndex] = std::move(invoice);
}

void upsert(Library& library, const Expense& expense)
{
    // Found through the constant list, so that only the block holding the expense is copied.
    const RecordList<Expense>& expenses = library.expenses;
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        if (expenses.at(i).id == expense.id) {
            // The first match is replaced whole, so fields the caller left unset are lost from the
            // stored expense.
            library.expenses[i] = expense;
            return;
        }
    }
    library.expenses.append(expense);
}

void deleteExpense(Library& library, const QUuid& expenseID)
{
    library.expenses.removeIf([&](const Expense& expense) { return expense.id == expenseID; });
    for (qsizetype i = 0; i < library.transactions.size(); ++i) {
        // Read through at() and opened for writing only on a match, so that lines of other
        // expenses are not touched.
        if (library.transactions.at(i).expenseID == expenseID)
            library.transactions[i].expenseID.reset();
    }
    for (qsizetype i = 0; i < library.documents.size(); ++i) {
        const Document& document = library.documents.at(i);
        if (document.state != DocState::draft)
            continue;
        // Settled on the constant view first, as writable access to the list may copy shared
        // records; a draft without the expense is left alone.
        const bool bills = std::any_of(document.lines.cbegin(), document.lines.cend(),
            [&](const Line& line) { return line.expenseID == expenseID; });
        if (bills)
            library.documents[i].lines.removeIf([&](const Line& line) { return line.expenseID == expenseID; });
    }
}

void splitTax(const Library& library, Expense& expense)
{
    expense.taxSplit = workedOutSplit(library, expense.tax, expense.vendorTaxID);
}

TaxSplit workedOutSplit(const Library& library, qint64 tax, const QString& vendorTaxID)
{
    const Business& business = library.business;
    return TaxSplit::fromPaid(tax, GSTIN::stateCode(vendorTaxID), business.supplierState(), business.isIndia());
}

void followVendorState(const Library& library, const QString& vendorTaxIDBefore, Expense& expense)
{
    // A correction of the number within one state cannot change the split, so it ends here.
    if (!library.business.isIndia() || GSTIN::stateCode(vendorTaxIDBefore) == GSTIN::stateCode(expense.vendorTaxID))
        return;
    // Compares with what the old number would give for the present tax. A match means nobody
    // departed from the worked-out split, so it may follow the vendor; anything else is kept. The
    // expense must therefore already hold the new number, but not yet a new split.
    if (expense.taxSplit == workedOutSplit(library, expense.tax, vendorTaxIDBefore))
        splitTax(library, expense);
}

bool claimNeedsGSTIN(const Business& business, const Expense& expense)
{
    return business.isIndia() && !GSTIN::isValid(expense.vendorTaxID);
}

bool unclaimedForWantOfGSTIN(const Library& library, const Expense& expense)
{
    if (expense.tax <= 0 || expense.claimTax || !claimNeedsGSTIN(library.business, expense))
        return false;
    const std::optional<Category> category = library.category(expense.categoryID);
    // An expense whose category is missing counts as one that claims tax.
    return !category || category->claimsTax;
}

qint64 mileageAmount(qint64 distanceMilli, qint64 rateMinor)
{
    // A trip of 12500 thousandths at a rate of 800 comes to 12500 * 800 / 1000 = 10000.
    return MoneyMath::mulDiv(distanceMilli, rateMinor, 1000);
}

bool mileageFits(qint64 distanceMilli, qint64 rateMinor)
{
    return MoneyMath::checkedMulDiv(distanceMilli, rateMinor, 1000).has_value();
}

qint64 homeCost(const Library& library, const Expense& expense)
{
    return toHomeCurrency(library, expense.cost(), expense);
}

qint64 homeTax(const Library& library, const Expense& expense)
{
    // The claim is decided before converting, so unclaimed tax adds nothing whatever its amount.
    return expense.claimTax ? toHomeCurrency(library, expense.tax, expense) : 0;
}

void setRate(Library& library, const QString& currency, qint64 micros, const Day& on)
{
    // Codes are compared exactly, so one written in another case gets an entry of its own.
    for (FXRate& rate : library.rates) {
        if (rate.currency == currency) {
            rate.rateMicros = micros;
            rate.updated = on;
            return;
        }
    }
    library.rates.append(FXRate(currency, micros, on));
}

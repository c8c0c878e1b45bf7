/*
 * Turns what was read from a receipt into expense fields and hands the expense back by value,
 * leaving the storing to the caller. Each of the three expense builders first settles a currency
 * and passes the reading through inCurrency, so no raw hundredths reach an expense. They differ in
 * which side wins: a new expense takes the reading or a default, filling keeps what is there, and
 * reading again prefers the reading. Later steps lean on fields set earlier, as the claim does on
 * tax, GSTIN and category.
 */
#include "ReceiptFill.h"

#include "FileType.h"

#include "Books/CategorySuggestion.h"
#include "Books/Expenses.h"
#include "Money/MoneyMath.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptFill {

bool hasReceiptExtension(const QString& path)
{
    static const FileTypes receipts = FileType::receipts();
    return matchesAny(receipts, path);
}

qint64 inMinorUnits(qint64 hundredths, const QString& currency)
{
    const QList<Currency>& table = Currency::all();
    const auto entry = std::find_if(
        table.cbegin(), table.cend(), [&currency](const Currency& known) { return known.code == currency; });
    if (entry == table.cend() || entry->exponent == 2)
        return hundredths;
    // Multiplying before dividing keeps the decimals: 1250 hundredths at three decimals give 1250
    // * 1000 / 100 = 12500, and 118000 at none give 1180. The product is 128 bits wide, as it can
    // outgrow qint64 before the division.
    const __int128 scaled = static_cast<__int128>(hundredths) * entry->scale();
    const __int128 limit = static_cast<__int128>(std::numeric_limits<qint64>::max()) * 100;
    // The limit is 100 times the largest qint64, so what passes here fits again once divided by
    // 100.
    if (scaled > limit || scaled < -limit)
        return hundredths;
    return MoneyMath::roundedQuotient(scaled, 100);
}

ReceiptGuess inCurrency(ReceiptGuess guess, const QString& currency)
{
    if (guess.total)
        guess.total = inMinorUnits(*guess.total, currency);
    if (guess.tax)
        guess.tax = inMinorUnits(*guess.tax, currency);
    TaxSplit& split = guess.taxSplit;
    split = { inMinorUnits(split.cgst, currency), inMinorUnits(split.sgst, currency),
        inMinorUnits(split.igst, currency), inMinorUnits(split.other, currency) };
    return guess;
}

Expense newExpense(const Library& library, const ReceiptGuess& read, const Day& today)
{
    const Business& business = library.business;
    const QString currency = read.currency.value_or(business.homeCurrency);
    const ReceiptGuess guess = inCurrency(read, currency);

    Expense expense(guess.date.value_or(today));
    expense.vendor = guess.vendor;
    expense.amount = guess.total.value_or(0);
    expense.tax = guess.tax.value_or(0);
    expense.taxSplit = guess.taxSplit;
    expense.vendorTaxID = guess.gstin;
    expense.currency = currency;
    // Rates are in millionths, so the home currency counts as exactly 1; 0 marks a currency with
    // no stored rate.
    expense.rateMicros = currency == business.homeCurrency ? 1'000'000 : library.rate(currency).value_or(0);

    expense.categoryID = suggestCategory(library, expense.vendor);
    if (!expense.categoryID) {
        const auto other = std::find_if(library.categories.cbegin(), library.categories.cend(),
            [](const Category& category) { return category.name == u"Other"_s; });
        if (other != library.categories.cend())
            expense.categoryID = other->id;
    }
    // Asked only once tax, GSTIN and category are set, since the whole expense is passed on to
    // decide the claim.
    if (expense.tax <= 0 || claimNeedsGSTIN(business, expense)) {
        expense.claimTax = false;
    } else {
        const std::optional<Category> category = library.category(expense.categoryID);
        expense.claimTax = category ? category->claimsTax : true;
    }
    expense.method = business.isIndia() ? PaymentMethod::upi : PaymentMethod::card;
    // Parts are rounded one by one and may miss the rounded tax: with no decimals, a tax of 100
    // gives 1, but halves of 50 give 1 each, 2 together. A split that was not read at all differs
    // from a tax above 0 too.
    if (business.isIndia() && expense.taxSplit.total() != expense.tax)
        splitTax(library, expense);
    if (!guess.text.isEmpty())
        expense.ocrText = guess.text;
    return expense;
}

Expense filled(const Library& library, Expense expense, const ReceiptGuess& read)
{
    // Amounts read without a currency are taken to be in the expense's own.
    const ReceiptGuess guess = inCurrency(read, read.currency.value_or(expense.currency));
    if (expense.vendor.isEmpty() || expense.vendor == u"Trip"_s)
        expense.vendor = guess.vendor;
    if (expense.amount == 0 && guess.total)
        expense.amount = *guess.total;
    // Noted before the tax is written, because afterwards it no longer shows whether the split
    // came from the receipt, which the GSTIN step below must know.
    const bool splitRead = expense.tax == 0 && guess.tax;
    if (splitRead) {
        expense.tax = *guess.tax;
        expense.taxSplit = guess.taxSplit;
    }
    if (expense.vendorTaxID.isEmpty()) {
        expense.vendorTaxID = guess.gstin;
        // A split the program worked out while there was no GSTIN follows the state of the one read.
        if (!splitRead)
            followVendorState(library, QString(), expense);
    }
    if (!guess.text.isEmpty())
        expense.ocrText = guess.text;
    return expense;
}

Expense refilled(const Library& library, Expense expense, const ReceiptGuess& read)
{
    // The currency changes before the amounts are converted, as its decimals decide how they
    // scale.
    if (read.currency && *read.currency != expense.currency) {
        expense.currency = *read.currency;
        expense.rateMicros = library.rate(expense.currency).value_or(0);
    }
    const ReceiptGuess guess = inCurrency(read, expense.currency);
    if (!guess.vendor.isEmpty())
        expense.vendor = guess.vendor;
    if (guess.date)
        expense.date = *guess.date;
    if (guess.total)
        expense.amount = *guess.total;
    if (!guess.gstin.isEmpty())
        expense.vendorTaxID = guess.gstin;
    if (guess.tax) {
        expense.tax = *guess.tax;
        expense.taxSplit = guess.taxSplit;
        // Looks at the GSTIN just taken over above, so one read together with the tax already
        // counts.
        if (!claimNeedsGSTIN(library.business, expense)) {
            const std::optional<Category> category = library.category(expense.categoryID);
            expense.claimTax = category ? category->claimsTax : true;
        }
    }
    expense.ocrText = guess.text;
    return expense;
}

} // namespace ReceiptFill

#include "BankLines.h"

#include "BankImport/BankImport.h"
#include "BankImport/StatementText.h"
#include "Books/BooksError.h"
#include "Books/CategorySuggestion.h"
#include "Books/DocumentStatus.h"
#include "Books/Payments.h"
#include "Models/TextRules.h"
#include "Money/MoneyMath.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename List>
qsizetype position(const List& records, const QUuid& id)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).id == id)
            return i;
    }
    return -1;
}

__int128 powerOfTen(qint64 exponent)
{
    __int128 value = 1;
    for (qint64 i = 0; i < std::clamp<qint64>(exponent, 0, 18); ++i)
        value *= 10;
    return value;
}

// A line's amount, in minor units of the home currency, in minor units of the document's currency:
// divided by the document's rate (1 at least), rounded once, halves away from zero.
qint64 inDocumentCurrency(const Library& library, const Document& document, qint64 amount)
{
    if (document.currency == library.business.homeCurrency)
        return amount;
    const __int128 rate = std::max<qint64>(document.rateMicros, 1);
    const __int128 numerator = __int128(amount) * powerOfTen(Currency::of(document.currency).exponent) * 1'000'000;
    const __int128 denominator = rate * powerOfTen(Currency::of(library.business.homeCurrency).exponent);
    return MoneyMath::roundedQuotient(numerator, denominator);
}

// What a line's fingerprint starts with: its day and amount. Lines that differ in these never share
// a fingerprint.
std::pair<qint64, qint64> dayAndAmount(const BankTransaction& line)
{
    return { (line.date.y * 100 + line.date.m) * 100 + line.date.d, line.amount };
}

} // namespace

AddedLines addTransactions(Library& library, const QList<BankTransaction>& read, const std::optional<QUuid>& account)
{
    // The lines as the books keep them, each text by its field's rule: so they are known again
    // by the stored lines, which hold them so.
    QList<BankTransaction> lines = read;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!TextRules::isKept(std::as_const(lines).at(i)))
            TextRules::keep(lines[i]);
    }
    // Only the stored lines of a day and amount that the import holds can be its duplicates.
    QSet<std::pair<qint64, qint64>> incomingKeys;
    for (const BankTransaction& line : lines)
        incomingKeys.insert(dayAndAmount(line));
    QHash<QString, qint64> stored;
    for (const BankTransaction& line : std::as_const(library.transactions)) {
        if (incomingKeys.contains(dayAndAmount(line)))
            ++stored[line.fingerprint()];
    }

    AddedLines result;
    QHash<QString, qint64> incoming;
    library.transactions.reserve(library.transactions.size() + lines.size());
    for (const BankTransaction& line : lines) {
        const QString fingerprint = line.fingerprint();
        // The n-th copy of a fingerprint in this import is new only when the books hold fewer than n.
        if (++incoming[fingerprint] <= stored.value(fingerprint)) {
            ++result.duplicates;
            continue;
        }
        BankTransaction added = line;
        added.accountID = account;
        library.transactions.append(std::move(added));
        ++result.added;
    }

    // The lines held were in order already (as they mostly are): the new ones are sorted among
    // themselves and merged in from where the first of them goes, which orders lines of one day as
    // a stable sort of the whole list would, and leaves the lines before that place untouched.
    const auto newerFirst = [](const BankTransaction& a, const BankTransaction& b) { return a.date > b.date; };
    const RecordList<BankTransaction>& all = library.transactions;
    const qsizetype held = all.size() - result.added;
    if (!std::is_sorted(all.begin(), all.begin() + held, newerFirst)) {
        std::stable_sort(library.transactions.begin(), library.transactions.end(), newerFirst);
    } else if (result.added > 0) {
        std::stable_sort(library.transactions.begin() + held, library.transactions.end(), newerFirst);
        const qsizetype from
            = std::upper_bound(all.begin(), all.begin() + held, all.at(held), newerFirst) - all.begin();
        if (from < held) {
            std::inplace_merge(library.transactions.begin() + from, library.transactions.begin() + held,
                library.transactions.end(), newerFirst);
        }
    }
    return result;
}

void matchToExpense(Library& library, const QUuid& lineID, const QUuid& expenseID)
{
    const qsizetype line = position(library.transactions, lineID);
    const qsizetype expense = position(library.expenses, expenseID);
    if (line < 0 || expense < 0)
        return;
    BankLines::linkExpense(library, line, expense);
}

void matchToInvoice(Library& library, const QUuid& lineID, const QUuid& invoiceID, Remainder remainder)
{
    const qsizetype line = position(library.transactions, lineID);
    if (line < 0)
        return;
    const qsizetype document = position(library.documents, invoiceID);
    if (document < 0)
        return;
    BankLines::payInvoice(library, line, document, remainder);
}

void unmatch(Library& library, const QUuid& lineID)
{
    const qsizetype at = position(library.transactions, lineID);
    if (at < 0)
        return;
    const BankTransaction line = library.transactions.at(at);
    if (line.expenseID) {
        if (const qsizetype expense = position(library.expenses, *line.expenseID); expense >= 0)
            library.expenses[expense].bankTxnID.reset();
    }
    if (line.paymentID && line.invoiceID)
        removePayment(library, *line.paymentID, *line.invoiceID);

    BankTransaction& opened = library.transactions[at];
    opened.expenseID.reset();
    opened.paymentID.reset();
    opened.invoiceID.reset();
    opened.ignored = false;
}

std::optional<Expense> createExpense(Library& library, const QUuid& lineID)
{
    const qsizetype at = position(library.transactions, lineID);
    if (at < 0)
        return std::nullopt;
    const BankTransaction line = library.transactions.at(at);
    if (line.amount >= 0)
        return std::nullopt;

    Expense expense(line.date);
    expense.kind = ExpenseKind::regular;
    expense.vendor = line.counterparty ? *line.counterparty : BankImport::cleanVendor(line.text);
    expense.amount = StatementText::magnitude(line.amount);
    expense.currency = library.business.homeCurrency;
    expense.rateMicros = 1'000'000;
    expense.tax = 0;
    expense.taxSplit = TaxSplit();
    expense.claimTax = false;
    expense.method = PaymentMethod::bank;
    expense.billable = false;
    expense.notes = u"From bank: "_s + line.text;
    expense.bankTxnID = line.id;

    if (line.categoryHint) {
        const QString hint = line.categoryHint->toLower();
        const auto named = std::find_if(library.categories.cbegin(), library.categories.cend(),
            [&hint](const Category& category) { return category.name.toLower() == hint; });
        if (named != library.categories.cend())
            expense.categoryID = named->id;
    }
    if (!expense.categoryID)
        expense.categoryID = suggestCategory(library, line.text);

    library.expenses.append(expense);
    library.transactions[at].expenseID = expense.id;
    return expense;
}

namespace BankLines {

void linkExpense(Library& library, qsizetype line, qsizetype expense)
{
    library.transactions[line].expenseID = library.expenses.at(expense).id;
    library.expenses[expense].bankTxnID = library.transactions.at(line).id;
}

bool payInvoice(Library& library, qsizetype lineAt, qsizetype documentAt, Remainder remainder)
{
    const BankTransaction line = library.transactions.at(lineAt);
    const Document& document = library.documents.at(documentAt);
    const bool invoice = document.kind == DocKind::invoice && document.state == DocState::issued;
    const std::optional<Payment> payment
        = invoicePayment(library, line, document, invoice ? credits(library, document.id) : 0, remainder);
    if (!payment)
        return false;

    const QUuid documentID = document.id;
    library.documents[documentAt].payments.append(*payment);
    BankTransaction& paid = library.transactions[lineAt];
    paid.invoiceID = documentID;
    paid.paymentID = payment->id;
    return true;
}

std::optional<Payment> invoicePayment(
    const Library& library, const BankTransaction& line, const Document& document, qint64 credits, Remainder remainder)
{
    if (document.kind != DocKind::invoice || document.state != DocState::issued)
        throw BooksError(BooksError::Kind::notInvoice);

    const qint64 due = money(document, credits).balance;
    // Nothing left to pay: a line matched here would show as matched while booking nothing.
    if (due <= 0)
        throw BooksError::overpaid(due);
    const qint64 converted = inDocumentCurrency(library, document, line.amount);
    // Money out, or too little to show in the invoice's currency, is no payment.
    if (converted <= 0)
        return std::nullopt;

    Payment payment(line.date, std::min(converted, due), 0, PaymentMethod::bank);
    payment.reference
        = line.reference.isEmpty() ? StatementText::firstCharacters(line.text, 40).toString() : line.reference;
    payment.bankTxnID = line.id;
    if (remainder == Remainder::asTDS && due > converted)
        payment.tds = due - payment.amount;
    return payment;
}

} // namespace BankLines

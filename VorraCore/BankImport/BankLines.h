#pragma once

#include "Models/Library.h"

#include <QList>
#include <QUuid>
#include <optional>

// What happens to bank lines once a statement has been read: adding them without duplicates,
// linking them to expenses and invoice payments, undoing a link, and making an expense of a line.
// Each changes the library in place; an id that is not in the books changes nothing.

// How many lines an import added, and how many it left out because the books already hold them.
struct AddedLines {
    qint64 added = 0;
    qint64 duplicates = 0;

    bool operator==(const AddedLines&) const = default;
};

// Whether a line smaller than the balance due leaves the rest due or books it as tax deducted at
// source by the client.
enum class Remainder { stayDue, asTDS };

// Adds the lines of one import to the account (none stays none) and keeps all lines newest first,
// lines of one day in the order they were added. A line counts as already held by its fingerprint
// (day, amount, narration, reference; not the account), as many times as the books hold it: two
// identical lines of one statement are two payments, and importing the statement again adds
// neither.
AddedLines addTransactions(Library& library, const QList<BankTransaction>& lines, const std::optional<QUuid>& account);

// Links the line and the expense both ways. Links either had before are overwritten, not undone.
void matchToExpense(Library& library, const QUuid& lineID, const QUuid& expenseID);

// Records money in on the line as a bank payment on the issued invoice, converted into the
// invoice's currency and at most its balance, and links the line to the invoice and the payment.
// Throws BooksError: notInvoice for anything but an issued invoice, overpaid when nothing is left
// to pay. A line of no money in records nothing. On a throw the library is unchanged.
void matchToInvoice(Library& library, const QUuid& lineID, const QUuid& invoiceID, Remainder remainder);

// Undoes the line's links (taking its payment off the invoice) and brings a set-aside line back.
void unmatch(Library& library, const QUuid& lineID);

// Makes a new expense of a line of money out, linked to it: named from the counterparty or the
// narration, filed under the line's category hint or the category suggested by its narration.
// None for a line of money in or nothing, and for an unknown line.
std::optional<Expense> createExpense(Library& library, const QUuid& lineID);

// The same links by position in the library's lists, for callers that have already found them.
namespace BankLines {

void linkExpense(Library& library, qsizetype line, qsizetype expense);
// Throws as matchToInvoice; true when a payment was recorded.
bool payInvoice(Library& library, qsizetype line, qsizetype document, Remainder remainder);

// The payment the line makes on the document, as payInvoice records it, given the invoice's
// credits (what credits() gives for it): none for money out, or too little to show in the
// invoice's currency. Throws as matchToInvoice. Nothing is written.
std::optional<Payment> invoicePayment(
    const Library& library, const BankTransaction& line, const Document& document, qint64 credits, Remainder remainder);

} // namespace BankLines

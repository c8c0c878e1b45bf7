/*
 * Builds small libraries in memory and finds single items in them again. The add functions append
 * to the library they are given and return an ID, not a reference, because a later append may move
 * the items of a list. The lookups turn such an ID back into a reference to the stored item, to be
 * used before its list changes again.
 */
#pragma once

#include "Books/BooksError.h"
#include "Models/Library.h"
#include "support/BooksBuilder.h"

#include <QString>
#include <optional>

// Small books for the bank line and matching tests: rupee books with one client.
namespace BankTest {

using namespace Qt::Literals::StringLiterals;

// The client is needed because addInvoice makes its document out to the first one in the list.
inline Library books()
{
    return BooksBuilder().client({ .name = u"Northwind Traders"_s }).build();
}

// Makes a line without storing it, for use as statement input. The amount is signed: negative is
// money out.
inline BankTransaction line(const Day& day, qint64 amount, const QString& text, const QString& reference = {})
{
    BankTransaction transaction(day, text, amount);
    transaction.reference = reference;
    return transaction;
}

// A stored bank line.
inline QUuid addLine(
    Library& library, const Day& day, qint64 amount, const QString& text, const QString& reference = {})
{
    library.transactions.append(line(day, amount, text, reference));
    return library.transactions.last().id;
}

// The amount is positive, unlike that of the bank line that paid it: a line of -45000 goes with an
// expense of 45000.
inline QUuid addExpense(Library& library, const Day& day, qint64 amount, const QString& vendor)
{
    Expense expense(day);
    expense.amount = amount;
    expense.vendor = vendor;
    library.expenses.append(expense);
    return expense.id;
}

// An issued invoice of one untaxed line, exact totals, made out to the first client.
inline QUuid addInvoice(Library& library, qint64 total, const std::optional<QString>& number = std::nullopt,
    const Day& issued = { 2024, 3, 1 }, DocKind kind = DocKind::invoice, DocState state = DocState::issued)
{
    // Falls due 15 days after issue, so the default of 1 March gives 16 March.
    Document document(kind, issued, issued.addingDays(15));
    document.state = state;
    document.number = number;
    // first() needs a list that is not empty, so books without clients give an invoice without
    // one.
    document.clientID = library.clients.isEmpty() ? std::nullopt : std::optional(library.clients.first().id);
    document.lines = { Line(u"Work"_s, 1000, total, 0) };
    document.roundOff = false;
    library.documents.append(document);
    return document.id;
}

inline const BankTransaction& lineOf(const Library& library, const QUuid& id)
{
    for (const BankTransaction& transaction : library.transactions) {
        if (transaction.id == id)
            return transaction;
    }
    // Static, so the returned reference outlives the call. An unknown ID gives this empty line,
    // and the caller's expectation fails on its values.
    static const BankTransaction none;
    return none;
}

inline const Document& documentOf(const Library& library, const QUuid& id)
{
    for (const Document& document : library.documents) {
        if (document.id == id)
            return document;
    }
    static const Document none;
    return none;
}

inline const Expense& expenseOf(const Library& library, const QUuid& id)
{
    for (const Expense& expense : library.expenses) {
        if (expense.id == id)
            return expense;
    }
    static const Expense none;
    return none;
}

} // namespace BankTest

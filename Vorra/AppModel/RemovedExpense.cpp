#include "RemovedExpense.h"

#include "Books/Expenses.h"

#include <algorithm>

namespace {
template <typename List>
qsizetype indexOfID(const List& list, const QUuid& id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            return i;
    }
    return -1;
}
} // namespace

std::optional<RemovedExpense> RemovedExpense::take(Library& library, const QUuid& id)
{
    const qsizetype position = indexOfID(library.expenses, id);
    if (position < 0)
        return std::nullopt;
    // Read through a constant view: walking the lists of a shared library for change would copy them.
    const Library& books = library;
    RemovedExpense removed;
    removed.expense = books.expenses.at(position);
    removed.position = position;
    for (const BankTransaction& line : books.transactions) {
        if (line.expenseID == id)
            removed.bankLines.append(line.id);
    }
    for (const Document& document : books.documents) {
        if (document.state != DocState::draft)
            continue;
        for (qsizetype i = 0; i < document.lines.size(); ++i) {
            if (document.lines.at(i).expenseID == id)
                removed.draftLines.append({ document.id, i, document.lines.at(i) });
        }
    }
    deleteExpense(library, id);
    return removed;
}

bool RemovedExpense::restore(Library& library) const
{
    if (indexOfID(library.expenses, expense.id) >= 0)
        return false;
    Expense record = expense;

    QList<QUuid> paired;
    for (const QUuid& lineID : bankLines) {
        const qsizetype at = indexOfID(library.transactions, lineID);
        if (at < 0 || !library.transactions.at(at).isOpen())
            continue;
        library.transactions[at].expenseID = record.id;
        paired.append(lineID);
    }
    if (record.bankTxnID && !paired.contains(*record.bankTxnID)) {
        const qsizetype at = indexOfID(library.transactions, *record.bankTxnID);
        if (at < 0 || library.transactions.at(at).expenseID != record.id)
            record.bankTxnID.reset();
    }

    QList<QUuid> restoredInto;
    QList<QUuid> removedFrom;
    for (const DraftLine& draftLine : draftLines) {
        if (!removedFrom.contains(draftLine.document))
            removedFrom.append(draftLine.document);
        const qsizetype at = indexOfID(library.documents, draftLine.document);
        if (at < 0 || library.documents.at(at).state != DocState::draft)
            continue;
        QList<Line>& lines = library.documents[at].lines;
        lines.insert(std::min(draftLine.position, lines.size()), draftLine.line);
        if (!restoredInto.contains(draftLine.document))
            restoredInto.append(draftLine.document);
    }
    if (record.rebilledInvoiceID) {
        const bool gone = !library.document(record.rebilledInvoiceID);
        const bool lost
            = removedFrom.contains(*record.rebilledInvoiceID) && !restoredInto.contains(*record.rebilledInvoiceID);
        if (gone || lost)
            record.rebilledInvoiceID.reset();
    }

    library.expenses.insert(std::min(position, library.expenses.size()), record);
    return true;
}

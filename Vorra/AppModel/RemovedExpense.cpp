/*
 * Takes an expense out of a library and puts it back later without keeping a copy of the whole
 * books. take() first only reads, noting the record, its bank lines and the draft lines that name
 * it, and then changes the library. restore() looks everything up afresh by id, since the lists
 * may have changed in between, and settles the links on a copy of the record before inserting it.
 */
#include "RemovedExpense.h"

#include <algorithm>

namespace {
template <typename List>
qsizetype indexOfID(const List& list, const QUuid& id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&id](const auto& record) { return record.id == id; });
    return found == list.end() ? -1 : qsizetype(found - list.begin());
}
} // namespace

std::optional<RemovedExpense> RemovedExpense::take(Library& library, const QUuid& id)
{
    // Read through a constant view: walking the lists of a shared library for change would copy them.
    const Library& books = library;
    const qsizetype position = indexOfID(books.expenses, id);
    if (position < 0)
        return std::nullopt;
    RemovedExpense removed;
    removed.expense = books.expenses.at(position);
    removed.position = position;

    // What deleteExpense does, each part noted on the way: the record goes, the bank lines paired
    // with it are freed and its lines come off draft documents (issued ones keep what they billed).
    QList<qsizetype> lineIndices;
    qsizetype index = 0;
    for (const BankTransaction& line : books.transactions) {
        if (line.expenseID == id) {
            removed.bankLines.append(line.id);
            lineIndices.append(index);
        }
        ++index;
    }
    QList<qsizetype> draftIndices;
    index = 0;
    for (const Document& document : books.documents) {
        if (document.state == DocState::draft) {
            // The size before tells whether this document gave up a line, so its index is noted
            // once however many lines match.
            const qsizetype before = removed.draftLines.size();
            for (qsizetype i = 0; i < document.lines.size(); ++i) {
                if (document.lines.at(i).expenseID == id)
                    removed.draftLines.append({ document.id, i, document.lines.at(i) });
            }
            if (removed.draftLines.size() > before)
                draftIndices.append(index);
        }
        ++index;
    }

    // Changes start only here, after all the reading. The indices noted stay valid because
    // transactions and documents are altered in place, not added or removed.
    library.expenses.removeAt(position);
    for (const qsizetype at : lineIndices)
        library.transactions[at].expenseID.reset();
    for (const qsizetype at : draftIndices)
        library.documents[at].lines.removeIf([&id](const Line& line) { return line.expenseID == id; });
    return removed;
}

bool RemovedExpense::restore(Library& library) const
{
    const Library& books = library;
    if (indexOfID(books.expenses, expense.id) >= 0)
        return false;
    Expense record = expense;

    QList<QUuid> paired;
    for (const QUuid& lineID : bankLines) {
        const qsizetype at = indexOfID(books.transactions, lineID);
        if (at < 0 || !books.transactions.at(at).isOpen())
            continue;
        library.transactions[at].expenseID = record.id;
        paired.append(lineID);
    }
    // The record's own bank link stays only if its line was paired again above or already names
    // this expense.
    if (record.bankTxnID && !paired.contains(*record.bankTxnID)) {
        const qsizetype at = indexOfID(books.transactions, *record.bankTxnID);
        if (at < 0 || books.transactions.at(at).expenseID != record.id)
            record.bankTxnID.reset();
    }

    QList<QUuid> restoredInto;
    QList<QUuid> removedFrom;
    for (const DraftLine& draftLine : draftLines) {
        if (!removedFrom.contains(draftLine.document))
            removedFrom.append(draftLine.document);
        const qsizetype at = indexOfID(books.documents, draftLine.document);
        if (at < 0 || books.documents.at(at).state != DocState::draft)
            continue;
        QList<Line>& lines = library.documents[at].lines;
        // Going in by rising old position rebuilds the old order: of A, x, B, x the delete leaves
        // A, B; x goes in at 1 (A, x, B), then at 3 (A, x, B, x). If the draft has become shorter,
        // the line goes last.
        lines.insert(std::min(draftLine.position, lines.size()), draftLine.line);
        if (!restoredInto.contains(draftLine.document))
            restoredInto.append(draftLine.document);
    }
    // The invoice link is cleared when the document is gone, or when it gave up draft lines and
    // got none back. A document that was already issued at the delete gave up none, so its link
    // stays while it exists.
    if (record.rebilledInvoiceID) {
        const bool gone = indexOfID(books.documents, *record.rebilledInvoiceID) < 0;
        const bool lost
            = removedFrom.contains(*record.rebilledInvoiceID) && !restoredInto.contains(*record.rebilledInvoiceID);
        if (gone || lost)
            record.rebilledInvoiceID.reset();
    }

    library.expenses.insert(std::min(position, library.expenses.size()), record);
    return true;
}

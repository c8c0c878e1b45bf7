#pragma once

#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// Which expenses of the books name which stored receipt file ("Receipts/2026-10/…"; paths that
// differ only in how they are written, "Receipts//2026-10/./a.pdf", name one file), so that a
// delete or a filing asks once instead of reading through a hundred thousand expenses. Brought up
// to date with each new state of the books from the blocks of records that changed, as
// ExpenseLookup is; books read first, or read again, are read whole. Used by one thread at a time.
class ReceiptIndex {
public:
    // The ids of the expenses of `expenses` that name the stored path, in no particular order (an
    // expense naming it twice, twice); empty when none does.
    QList<QUuid> holders(const RecordList<Expense>& expenses, const QString& storedPath);
    // Reads the books ahead of the first question (on the thread that read them), or brings the
    // index up to date.
    void prepare(const RecordList<Expense>& expenses) { update(expenses); }

private:
    void update(const RecordList<Expense>& expenses);
    void enter(const Expense& expense);
    void leave(const Expense& expense);

    RecordList<Expense> m_expenses; // the books the index was read from (shared with them)
    QHash<QString, QList<QUuid>> m_holders; // by cleaned stored path
};

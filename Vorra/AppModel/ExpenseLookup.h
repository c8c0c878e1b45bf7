#pragma once

#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <QUuid>

#include <vector>

// Finds an expense of the books by its id, as Library::expense does (the first with the id), without
// reading through a hundred thousand records each time: the ids are kept in library order in one
// compact run, read front to back, and brought up to date with each new state of the books from the
// blocks of records that changed. Used by one thread at a time.
class ExpenseLookup {
public:
    // The place of the first expense of `expenses` with the id; -1 when none has it.
    qsizetype indexOf(const RecordList<Expense>& expenses, const QUuid& id);
    // The ids of `expenses`, in their order.
    const std::vector<QUuid>& ids(const RecordList<Expense>& expenses)
    {
        update(expenses);
        return m_ids;
    }
    // Reads the ids of the books ahead of the first lookup (on the thread that read them), or
    // brings them up to date.
    void prepare(const RecordList<Expense>& expenses) { update(expenses); }

private:
    void update(const RecordList<Expense>& expenses);

    RecordList<Expense> m_expenses; // the books the ids were read from (shared with them)
    std::vector<QUuid> m_ids; // in library order
};

#pragma once

#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <vector>

// Where each expense of the books stood in an earlier list of the same books: its index there, or -1
// for an expense that is new or moved. Both lists are walked in order, which follows an edit, an
// expense added anywhere and one removed; the indices found only ever grow. A record at the very
// address it had is the same record (a shared block is never changed in place), so most are
// matched without being read.
inline std::vector<qsizetype> earlierPositions(const RecordList<Expense>& expenses, const RecordList<Expense>& earlier)
{
    std::vector<qsizetype> positions;
    positions.reserve(size_t(expenses.size()));
    const qsizetype count = earlier.size();
    qsizetype j = 0;
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        const Expense& expense = expenses.at(i);
        if (j < count && &earlier.at(j) == &expense) {
            positions.push_back(j++);
            continue;
        }
        if (j + 1 < count && earlier.at(j).id != expense.id && earlier.at(j + 1).id == expense.id)
            ++j; // the expense before it was removed
        if (j < count && earlier.at(j).id == expense.id)
            positions.push_back(j++);
        else
            positions.push_back(-1);
    }
    return positions;
}

// Whether the record at the index of the list is the very record at the index of the other.
inline bool sameRecord(const RecordList<Expense>& a, qsizetype i, const RecordList<Expense>& b, qsizetype j)
{
    return &a.at(i) == &b.at(j);
}

#pragma once

#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <vector>

// Where an expense of the books stood in an earlier list of the same books.
struct EarlierPlace {
    qsizetype index = -1; // -1: new, or moved
    bool same = false; // the very record found there (a shared record is never changed in place)
};

// The earlier place of each expense of the books. Both lists are walked in order, which follows an
// edit, an expense added anywhere and one removed; the indices found only ever grow. A record at the
// very address it had is the same record, so most are matched without being read. The places are
// written into the given vector, whose room is used again.
inline void earlierPlaces(
    const RecordList<Expense>& expenses, const RecordList<Expense>& earlier, std::vector<EarlierPlace>& places)
{
    places.clear();
    places.reserve(size_t(expenses.size()));
    const qsizetype count = earlier.size();
    qsizetype j = 0;
    // Read through one walking iterator, which finds each record of its block at once.
    auto walker = earlier.begin();
    const auto earlierAt = [&walker](qsizetype index) -> const Expense& {
        walker += index - walker.index();
        return *walker;
    };
    for (const Expense& expense : expenses) {
        if (j < count && &earlierAt(j) == &expense) {
            places.push_back({ j++, true });
            continue;
        }
        if (j + 1 < count && earlierAt(j).id != expense.id && earlierAt(j + 1).id == expense.id)
            ++j; // the expense before it was removed
        if (j < count && earlierAt(j).id == expense.id)
            places.push_back({ j++, false });
        else
            places.push_back({ -1, false });
    }
}

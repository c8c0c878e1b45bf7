/*
 * Answers lookups by id from a flat copy of the ids, which each call first brings level with the
 * books it is given, patching just the changed stretches where it can.
 */
#include "ExpenseLookup.h"

#include <algorithm>

qsizetype ExpenseLookup::indexOf(const RecordList<Expense>& expenses, const QUuid& id)
{
    update(expenses);
    const auto found = std::find(m_ids.cbegin(), m_ids.cend(), id);
    return found == m_ids.cend() ? -1 : qsizetype(found - m_ids.cbegin());
}

void ExpenseLookup::update(const RecordList<Expense>& expenses)
{
    // Between the stretches that changed, both hold the very same records.
    const std::optional<QList<RecordList<Expense>::Difference>> changes = expenses.changesToFollow(m_expenses);
    // Replaced only after the changes were worked out against the earlier books; m_ids must match
    // it again on return.
    m_expenses = expenses;
    if (!changes) {
        m_ids.clear();
        m_ids.reserve(roomToGrow(expenses.size()));
        for (const Expense& expense : expenses)
            m_ids.push_back(expense.id);
        return;
    }
    // From the last stretch back, so that the places of those before it still hold.
    for (auto change = changes->crbegin(); change != changes->crend(); ++change) {
        // With oldFrom 10, oldCount 3 and newCount 5, places 10 to 12 are overwritten and two ids
        // go in at 13.
        const qsizetype common = std::min(change->oldCount, change->newCount);
        auto walker = expenses.begin() + change->newFrom;
        for (qsizetype i = 0; i < common; ++i, ++walker)
            m_ids[size_t(change->oldFrom + i)] = walker->id;
        const auto after = m_ids.begin() + change->oldFrom + common;
        if (change->newCount > common) {
            std::vector<QUuid> added;
            added.reserve(size_t(change->newCount - common));
            for (qsizetype i = common; i < change->newCount; ++i, ++walker)
                added.push_back(walker->id);
            m_ids.insert(after, added.cbegin(), added.cend());
        } else {
            // Equal counts give an empty range, which erases nothing.
            m_ids.erase(after, after + (change->oldCount - common));
        }
    }
}

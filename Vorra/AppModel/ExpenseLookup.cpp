#include "ExpenseLookup.h"

#include <algorithm>

namespace {

// More changed stretches than this and the ids are read again whole.
constexpr qsizetype kMostStretches = 64;

} // namespace

qsizetype ExpenseLookup::indexOf(const RecordList<Expense>& expenses, const QUuid& id)
{
    update(expenses);
    const auto found = std::find(m_ids.cbegin(), m_ids.cend(), id);
    return found == m_ids.cend() ? -1 : qsizetype(found - m_ids.cbegin());
}

void ExpenseLookup::update(const RecordList<Expense>& expenses)
{
    if (expenses.isSharedWith(m_expenses))
        return;
    // Between the stretches that changed, both hold the very same records; books read first, or
    // read again, differ in one stretch that holds them all.
    const QList<RecordList<Expense>::Difference> changes = expenses.differencesFrom(m_expenses);
    qsizetype changed = 0;
    for (const auto& change : changes)
        changed += change.newCount;
    m_expenses = expenses;
    if (changes.size() > kMostStretches || changed > expenses.size() / 2) {
        m_ids.clear();
        m_ids.reserve(roomToGrow(expenses.size()));
        for (const Expense& expense : expenses)
            m_ids.push_back(expense.id);
        return;
    }
    // From the last stretch back, so that the places of those before it still hold.
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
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
            m_ids.erase(after, after + (change->oldCount - common));
        }
    }
}

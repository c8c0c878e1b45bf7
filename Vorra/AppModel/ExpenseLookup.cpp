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
    const auto readAll = [&] {
        m_ids.clear();
        m_ids.reserve(size_t(expenses.size()));
        for (const Expense& expense : expenses)
            m_ids.push_back(expense.id);
    };
    if (!m_read) {
        readAll();
    } else if (!expenses.isSharedWith(m_expenses)) {
        // Between the stretches that changed, both hold the very same records.
        const QList<RecordList<Expense>::Difference> changes = expenses.differencesFrom(m_expenses);
        const bool inPlace = std::all_of(changes.cbegin(), changes.cend(),
            [](const auto& change) { return change.oldFrom == change.newFrom && change.oldCount == change.newCount; });
        if (changes.size() > kMostStretches) {
            readAll();
        } else if (inPlace) {
            for (const auto& change : changes) {
                for (qsizetype i = change.newFrom; i < change.newFrom + change.newCount; ++i)
                    m_ids[size_t(i)] = expenses.at(i).id;
            }
        } else {
            m_work.clear();
            m_work.reserve(size_t(expenses.size()));
            qsizetype oldAt = 0;
            for (const auto& change : changes) {
                m_work.insert(m_work.end(), m_ids.cbegin() + oldAt, m_ids.cbegin() + change.oldFrom);
                auto walker = expenses.begin() + change.newFrom;
                for (qsizetype i = 0; i < change.newCount; ++i, ++walker)
                    m_work.push_back(walker->id);
                oldAt = change.oldFrom + change.oldCount;
            }
            m_work.insert(m_work.end(), m_ids.cbegin() + oldAt, m_ids.cend());
            std::swap(m_ids, m_work);
        }
    }
    m_expenses = expenses;
    m_read = true;
}

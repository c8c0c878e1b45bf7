#include "ExpenseList.h"

#include <algorithm>

namespace {
qint64 dayKey(const Day& day)
{
    return (day.y * 100 + day.m) * 100 + day.d;
}

// Whether expense a comes before expense b: a later day, or the same day and made later.
bool newer(const Expense& a, const Expense& b)
{
    if (a.date != b.date)
        return a.date > b.date;
    return a.createdAt.toMSecsSinceEpoch() > b.createdAt.toMSecsSinceEpoch();
}
} // namespace

bool ExpenseList::passes(const Expense& expense, ExpenseFilter filter, const Day& today)
{
    switch (filter) {
    case ExpenseFilter::all:
        return true;
    case ExpenseFilter::billable:
        return expense.billable;
    case ExpenseFilter::noReceipt:
        return expense.attachments.isEmpty() && expense.kind != ExpenseKind::mileage;
    case ExpenseFilter::thisMonth:
        return expense.date.y == today.y && expense.date.m == today.m;
    }
    return false;
}

bool ExpenseList::matches(qsizetype index, const QString& key) const
{
    return key.isEmpty() || m_search.matches(index, key);
}

void ExpenseList::prepareOrder(const Library& library, quint64 revision)
{
    if (m_orderRevision == revision)
        return;
    struct Key {
        qint64 day;
        qint64 created;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(library.expenses.size()));
    qsizetype index = 0;
    for (const Expense& expense : library.expenses)
        keys.push_back({ dayKey(expense.date), expense.createdAt.toMSecsSinceEpoch(), index++ });
    // The index last makes the order total, so an unstable sort keeps equal expenses in library order.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.day != b.day)
            return a.day > b.day;
        if (a.created != b.created)
            return a.created > b.created;
        return a.index < b.index;
    });
    m_order.clear();
    m_order.reserve(keys.size());
    for (const Key& key : keys)
        m_order.push_back(key.index);
    m_orderRevision = revision;
}

void ExpenseList::prepareSearch(const Library& library, quint64 revision)
{
    if (m_searchRevision == revision)
        return;
    m_search.update(library);
    m_searchRevision = revision;
}

QList<Expense> ExpenseList::sorted(
    const Library& library, quint64 revision, ExpenseFilter filter, const QString& search)
{
    const Day today = Day::today();
    if (m_cached && m_cached->revision == revision && m_cached->filter == filter && m_cached->search == search
        && (filter != ExpenseFilter::thisMonth || m_cached->today == today))
        return m_cached->list;

    const QString key = ExpenseSearch::key(search);
    prepareOrder(library, revision);
    if (!key.isEmpty())
        prepareSearch(library, revision);
    QList<Expense> list;
    if (filter == ExpenseFilter::all && key.isEmpty())
        list.reserve(library.expenses.size());
    for (const qsizetype index : m_order) {
        const Expense& expense = library.expenses.at(index);
        if (passes(expense, filter, today) && matches(index, key))
            list.append(expense);
    }
    m_cached = Cached { revision, filter, search, today, list };
    return list;
}

std::optional<QUuid> ExpenseList::first(
    const Library& library, quint64 revision, ExpenseFilter filter, const QString& search)
{
    const Day today = Day::today();
    if (m_cached && m_cached->revision == revision && m_cached->filter == filter && m_cached->search == search
        && (filter != ExpenseFilter::thisMonth || m_cached->today == today))
        return m_cached->list.isEmpty() ? std::nullopt : std::optional(m_cached->list.first().id);

    const QString key = ExpenseSearch::key(search);
    if (!key.isEmpty())
        prepareSearch(library, revision);
    const Expense* best = nullptr;
    qsizetype index = 0;
    for (const Expense& expense : library.expenses) {
        if (passes(expense, filter, today) && matches(index, key) && (!best || newer(expense, *best)))
            best = &expense;
        ++index;
    }
    return best ? std::optional(best->id) : std::nullopt;
}

#include "ExpenseList.h"

#include "RecordAlignment.h"

#include <algorithm>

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

const ExpenseList::Cached* ExpenseList::cached(
    quint64 revision, ExpenseFilter filter, const QString& search, const Day& today) const
{
    if (m_cached && m_cached->revision == revision && m_cached->filter == filter && m_cached->search == search
        && (filter != ExpenseFilter::thisMonth || m_cached->today == today))
        return &*m_cached;
    return nullptr;
}

// Later day first, then made later; equal ones in library order.
bool ExpenseList::before(qsizetype a, qsizetype b) const
{
    const OrderKey& keyA = m_keys[size_t(a)];
    const OrderKey& keyB = m_keys[size_t(b)];
    if (keyA.day != keyB.day)
        return keyA.day > keyB.day;
    if (keyA.created != keyB.created)
        return keyA.created > keyB.created;
    return a < b;
}

void ExpenseList::prepareOrder(const Library& library, quint64 revision)
{
    if (m_orderRevision == revision)
        return;
    // The working lists keep their room from one state of the books to the next: the books change
    // at every edit, and fresh room for a hundred thousand entries costs more than the work.
    const RecordList<Expense>& expenses = library.expenses;
    std::vector<EarlierPlace>& earlier = m_work.earlier;
    earlierPlaces(expenses, m_expenses, earlier);

    std::vector<OrderKey>& keys = m_work.keys;
    std::vector<qsizetype>& nowAt = m_work.nowAt; // where each earlier expense stands now, unless it moved
    std::vector<qsizetype>& moved = m_work.moved; // expenses new or placed anew
    keys.clear();
    keys.reserve(size_t(expenses.size()));
    nowAt.assign(m_keys.size(), -1);
    moved.clear();
    auto walker = expenses.begin();
    for (qsizetype i = 0; i < expenses.size(); ++i, ++walker) {
        const qsizetype j = earlier[size_t(i)].index;
        if (earlier[size_t(i)].same) {
            keys.push_back(m_keys[size_t(j)]);
            nowAt[size_t(j)] = i;
            continue;
        }
        const Expense& expense = *walker;
        const Day& day = expense.date;
        keys.push_back({ (day.y * 100 + day.m) * 100 + day.d, expense.createdAt.toMSecsSinceEpoch() });
        if (j >= 0 && m_keys[size_t(j)] == keys.back())
            nowAt[size_t(j)] = i;
        else
            moved.push_back(i);
    }
    std::swap(m_keys, keys);
    m_expenses = expenses;

    const qsizetype count = expenses.size();
    const auto less = [this](qsizetype a, qsizetype b) { return before(a, b); };
    if (m_order.empty() || qsizetype(moved.size()) > count / 16) {
        m_order.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            m_order[size_t(i)] = i;
        std::sort(m_order.begin(), m_order.end(), less);
    } else {
        // The expenses that kept their place keep their order; the few others are merged in.
        // Written by place into room made once: a hundred thousand entries at each edit.
        std::vector<qsizetype>& kept = m_work.kept;
        kept.resize(size_t(count));
        size_t keptCount = 0;
        for (const qsizetype j : m_order) {
            if (nowAt[size_t(j)] >= 0)
                kept[keptCount++] = nowAt[size_t(j)];
        }
        kept.resize(keptCount);
        std::sort(moved.begin(), moved.end(), less);
        std::vector<qsizetype>& merged = m_work.merged;
        merged.resize(keptCount + moved.size());
        std::merge(kept.begin(), kept.end(), moved.begin(), moved.end(), merged.begin(), less);
        std::swap(m_order, merged);
    }
    m_orderRevision = revision;
}

void ExpenseList::prepareSearch(const Library& library, quint64 revision)
{
    if (m_searchRevision == revision)
        return;
    m_search.update(library);
    m_searchRevision = revision;
}

void ExpenseList::prepare(const Library& library, quint64 revision)
{
    prepareOrder(library, revision);
    prepareSearch(library, revision);
}

void ExpenseList::adopt(ExpenseList&& prepared, quint64 revision)
{
    *this = std::move(prepared);
    m_orderRevision = m_orderRevision ? std::optional(revision) : std::nullopt;
    m_searchRevision = m_searchRevision ? std::optional(revision) : std::nullopt;
}

ExpenseRows ExpenseList::sorted(const Library& library, quint64 revision, ExpenseFilter filter, const QString& search)
{
    const Day today = Day::today();
    if (const Cached* hit = cached(revision, filter, search, today))
        return hit->rows;

    const QString key = ExpenseSearch::key(search);
    prepareOrder(library, revision);
    if (!key.isEmpty())
        prepareSearch(library, revision);
    const RecordList<Expense>& expenses = library.expenses;
    QList<qsizetype> rows;
    if (filter == ExpenseFilter::all && key.isEmpty()) {
        rows = QList<qsizetype>(m_order.cbegin(), m_order.cend());
    } else {
        // Tested in library order, which reads the expenses and their texts front to back.
        std::vector<bool> kept
            = key.isEmpty() ? std::vector<bool>(size_t(expenses.size()), true) : m_search.matching(key);
        if (filter != ExpenseFilter::all) {
            size_t i = 0;
            for (const Expense& expense : expenses) {
                if (kept[i])
                    kept[i] = passes(expense, filter, today);
                ++i;
            }
        }
        // Counted first, so that the list is written into room made once.
        rows.reserve(qsizetype(std::count(kept.cbegin(), kept.cend(), true)));
        for (const qsizetype index : m_order) {
            if (kept[size_t(index)])
                rows.append(index);
        }
    }
    m_cached = Cached { revision, filter, search, today, ExpenseRows(expenses, std::move(rows)) };
    return m_cached->rows;
}

std::optional<QUuid> ExpenseList::first(
    const Library& library, quint64 revision, ExpenseFilter filter, const QString& search)
{
    const Day today = Day::today();
    if (const Cached* hit = cached(revision, filter, search, today))
        return hit->rows.isEmpty() ? std::nullopt : std::optional(hit->rows.first().id);

    const QString key = ExpenseSearch::key(search);
    prepareOrder(library, revision);
    if (!key.isEmpty())
        prepareSearch(library, revision);
    const std::vector<bool> found = key.isEmpty() ? std::vector<bool>() : m_search.matching(key);
    for (const qsizetype index : m_order) {
        const Expense& expense = library.expenses.at(index);
        if ((key.isEmpty() || found[size_t(index)]) && passes(expense, filter, today))
            return expense.id;
    }
    return std::nullopt;
}

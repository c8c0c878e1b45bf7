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

ExpenseList::OrderKey ExpenseList::keyOf(const Expense& expense)
{
    const Day& day = expense.date;
    return { (day.y * 100 + day.m) * 100 + day.d, expense.createdAt.toMSecsSinceEpoch() };
}

void ExpenseList::prepareOrder(const Library& library, quint64 revision)
{
    if (m_orderRevision == revision)
        return;
    if (!placeChanged(library.expenses))
        placeByWalking(library.expenses);
    m_expenses = library.expenses;
    m_orderRevision = revision;
}

namespace {
// How many expenses are taken out of the order and put back in by halving at most: each moves the
// entries after it along, so more are merged in by one walk.
constexpr qsizetype kFewPlaced = 32;
} // namespace

// After the common edits (an expense added at the end, one changed in place, one removed) the books
// differ from those ordered last in a stretch or two, and only the expenses there whose key changed
// leave their place in the order: they are taken out and put back where their key now belongs,
// found by halving; the others keep their order, moved along by the expenses added or removed
// before them. Changes nothing and gives false when there is no order yet or too much changed.
bool ExpenseList::placeChanged(const RecordList<Expense>& expenses)
{
    if (!m_orderRevision || !findReplaced(expenses))
        return false;
    const auto less = [this](qsizetype a, qsizetype b) { return before(a, b); };
    // Taken out while the keys are those they were ordered by.
    for (const Difference& replaced : m_work.replaced) {
        for (qsizetype j = replaced.oldFrom; j < replaced.oldFrom + replaced.oldCount; ++j) {
            const auto at = std::lower_bound(m_order.begin(), m_order.end(), j, less);
            Q_ASSERT(at != m_order.end() && *at == j);
            m_order.erase(at);
        }
    }
    moveKeptAlong();
    writeReplacedKeys();
    for (const Difference& replaced : m_work.replaced) {
        for (qsizetype i = replaced.newFrom; i < replaced.newFrom + replaced.newCount; ++i)
            m_order.insert(std::lower_bound(m_order.begin(), m_order.end(), i, less), i);
    }
    return true;
}

// The expenses of the stretches of the books that changed which are to be placed again, into
// m_work.replaced, and their keys, into m_work.replacedKeys; false when there are too many. In each
// stretch the expenses at either end whose keys are as they were keep their place (their keys and
// their order in the books are as before); those between them are replaced.
bool ExpenseList::findReplaced(const RecordList<Expense>& expenses)
{
    const QList<Difference> differences = expenses.differencesFrom(m_expenses);
    // The stretches are read whole: past a sixteenth of the books (or a thousand expenses of small
    // ones), walking them all costs no more.
    qsizetype read = 0;
    for (const Difference& stretch : differences)
        read += stretch.newCount;
    if (read > std::max(expenses.size() / 16, qsizetype(1000)))
        return false;

    std::vector<OrderKey>& keys = m_work.stretchKeys;
    m_work.replaced.clear();
    m_work.replacedKeys.clear();
    qsizetype placed = 0;
    for (const Difference& stretch : differences) {
        keys.clear();
        auto walker = expenses.begin() + stretch.newFrom;
        for (qsizetype i = 0; i < stretch.newCount; ++i, ++walker)
            keys.push_back(keyOf(*walker));
        const auto kept = [&](qsizetype oldAt, qsizetype newAt) {
            return m_keys[size_t(stretch.oldFrom + oldAt)] == keys[size_t(newAt)];
        };
        const qsizetype common = std::min(stretch.oldCount, stretch.newCount);
        qsizetype head = 0;
        while (head < common && kept(head, head))
            ++head;
        qsizetype tail = 0;
        while (head + tail < common && kept(stretch.oldCount - 1 - tail, stretch.newCount - 1 - tail))
            ++tail;
        const Difference replaced { stretch.oldFrom + head, stretch.oldCount - head - tail, stretch.newFrom + head,
            stretch.newCount - head - tail };
        if (replaced.oldCount == 0 && replaced.newCount == 0)
            continue;
        placed += replaced.oldCount + replaced.newCount;
        if (placed > kFewPlaced)
            return false;
        m_work.replaced.push_back(replaced);
        const auto first = keys.cbegin() + head;
        m_work.replacedKeys.insert(m_work.replacedKeys.end(), first, first + replaced.newCount);
    }
    return true;
}

// Moves the indices in the order of the expenses kept by the count of those added or removed before
// them, when a stretch grew or shrank: from each index (as it was) in shiftedFrom on, by the shift
// at the same place.
void ExpenseList::moveKeptAlong()
{
    std::vector<qsizetype>& shiftedFrom = m_work.shiftedFrom;
    std::vector<qsizetype>& shifts = m_work.shifts;
    shiftedFrom.clear();
    shifts.clear();
    qsizetype shift = 0;
    for (const Difference& replaced : m_work.replaced) {
        const qsizetype next = shift + replaced.newCount - replaced.oldCount;
        if (next != shift && replaced.oldFrom + replaced.oldCount < qsizetype(m_keys.size())) {
            shiftedFrom.push_back(replaced.oldFrom + replaced.oldCount);
            shifts.push_back(next);
        }
        shift = next;
    }
    if (shiftedFrom.empty())
        return;
    for (qsizetype& index : m_order) {
        const auto after = std::upper_bound(shiftedFrom.cbegin(), shiftedFrom.cend(), index);
        if (after != shiftedFrom.cbegin())
            index += shifts[size_t(after - shiftedFrom.cbegin() - 1)];
    }
}

// Writes the keys of the replaced expenses over theirs, making or closing room where a stretch grew
// or shrank: from the last stretch back, so that the places before it still hold.
void ExpenseList::writeReplacedKeys()
{
    auto keysEnd = m_work.replacedKeys.cend();
    for (auto replaced = m_work.replaced.crbegin(); replaced != m_work.replaced.crend(); ++replaced) {
        const auto from = keysEnd - replaced->newCount;
        keysEnd = from;
        const qsizetype common = std::min(replaced->oldCount, replaced->newCount);
        const auto at = std::copy(from, from + common, m_keys.begin() + replaced->oldFrom);
        if (replaced->newCount > common)
            m_keys.insert(at, from + common, from + replaced->newCount);
        else
            m_keys.erase(at, at + (replaced->oldCount - common));
    }
}

// Walks the books and those ordered last side by side, matching their expenses by id: books read
// again, whose records are all new, keep the order of those whose keys are as they were.
void ExpenseList::placeByWalking(const RecordList<Expense>& expenses)
{
    // The working lists keep their room from one state of the books to the next: the books change
    // at every edit, and fresh room for a hundred thousand entries costs more than the work.
    std::vector<EarlierPlace>& earlier = m_work.earlier;
    earlierPlaces(expenses, m_expenses, earlier);

    std::vector<OrderKey>& keys = m_work.keys;
    std::vector<qsizetype>& nowAt = m_work.nowAt; // where each earlier expense stands now, unless it moved
    std::vector<qsizetype>& moved = m_work.moved; // expenses new or placed anew
    keys.clear();
    keys.reserve(roomToGrow(expenses.size()));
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
        keys.push_back(keyOf(*walker));
        if (j >= 0 && m_keys[size_t(j)] == keys.back())
            nowAt[size_t(j)] = i;
        else
            moved.push_back(i);
    }
    std::swap(m_keys, keys);

    const qsizetype count = expenses.size();
    const auto less = [this](qsizetype a, qsizetype b) { return before(a, b); };
    if (m_order.empty() || qsizetype(moved.size()) > count / 16) {
        m_order.reserve(roomToGrow(count));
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
        merged.reserve(roomToGrow(count));
        merged.resize(keptCount + moved.size());
        std::merge(kept.begin(), kept.end(), moved.begin(), moved.end(), merged.begin(), less);
        std::swap(m_order, merged);
    }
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
    // The room of the first two lists given out (the first list shown, and the one after the first
    // change) is made here too, as the books are read, rather than in fresh memory on that change.
    for (size_t list = 0; list < 2; ++list) {
        m_rowLists[list] = {};
        m_rowLists[list].resize(qsizetype(roomToGrow(library.expenses.size())));
    }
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
    QList<qsizetype>& rows = roomForRows();
    if (filter == ExpenseFilter::all && key.isEmpty()) {
        rows.resize(qsizetype(m_order.size()));
        std::copy(m_order.cbegin(), m_order.cend(), rows.begin());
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
    m_cached = Cached { revision, filter, search, today, ExpenseRows(expenses, rows) };
    return m_cached->rows;
}

QList<qsizetype>& ExpenseList::roomForRows()
{
    for (QList<qsizetype>& given : m_rowLists) {
        if (given.isDetached()) { // held here alone: emptied, it keeps its room
            given.clear();
            return given;
        }
    }
    // Every list given out is still held: the oldest is left to its holders.
    QList<qsizetype>& oldest = m_rowLists[m_oldestRowList];
    m_oldestRowList = (m_oldestRowList + 1) % m_rowLists.size();
    oldest = {};
    return oldest;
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

#include "ExpenseListModel.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ExpenseListModel::ExpenseListModel(AppModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
}

bool ExpenseListModel::refresh()
{
    ExpenseRows rows = m_model.sortedExpenses();
    // The model keeps the list it made until the books, the filter or the search change: the very
    // same list shares every part with the one shown.
    if (rows.indices().isSharedWith(m_rows.indices()) && rows.records().isSharedWith(m_rows.records())
        && !m_rows.isEmpty())
        return false;
    beginResetModel();
    m_rows = std::move(rows);
    m_groups.clear();
    // The rows come newest first, so each month's expenses stand together and the months come
    // newest first too: where a month ends is found by halving, reading a few rows of each month
    // rather than every one of a hundred thousand.
    const int count = int(m_rows.size());
    for (int row = 0; row < count;) {
        const Day& day = m_rows.at(row).date;
        const auto inMonth = [&](int other) {
            const Day& otherDay = m_rows.at(other).date;
            return otherDay.y == day.y && otherDay.m == day.m;
        };
        int end = row + 1; // the month's rows are those before end; the first of another lies in [end, last]
        int last = count;
        while (end < last) {
            const int middle = end + (last - end) / 2;
            if (inMonth(middle))
                end = middle + 1;
            else
                last = middle;
        }
        m_groups.push_back({ day.y, day.m, row, end - row, row + int(m_groups.size()) });
        row = end;
    }
    m_totals.assign(m_groups.size(), std::nullopt);
    m_lookedUp.reset();
    m_lookedUpRow = -1;
    endResetModel();
    return true;
}

int ExpenseListModel::groupOfItem(int item) const
{
    const auto after = std::upper_bound(
        m_groups.begin(), m_groups.end(), item, [](int at, const Group& group) { return at < group.headerItem; });
    return int(after - m_groups.begin()) - 1;
}

int ExpenseListModel::groupOfRow(int row) const
{
    const auto after = std::upper_bound(
        m_groups.begin(), m_groups.end(), row, [](int at, const Group& group) { return at < group.firstRow; });
    return int(after - m_groups.begin()) - 1;
}

bool ExpenseListModel::isHeader(int item) const
{
    const int group = groupOfItem(item);
    return group >= 0 && m_groups[group].headerItem == item;
}

int ExpenseListModel::rowOfItem(int item) const
{
    const int group = groupOfItem(item);
    if (group < 0 || m_groups[group].headerItem == item)
        return -1;
    return item - group - 1;
}

int ExpenseListModel::rowOf(const std::optional<QUuid>& id) const
{
    if (!id)
        return -1;
    if (m_lookedUp == id)
        return m_lookedUpRow;
    int found = -1;
    const OpenBooks& books = OpenBooks::of(m_model);
    if (m_rows.records().isSharedWith(books.lib().expenses)) {
        // Read from the ids in one run rather than from the records: an expense no row shows (a new
        // one while a search is on) is looked for in every row.
        const std::vector<QUuid>& ids = books.expenseIDs();
        const QList<qsizetype>& indices = m_rows.indices();
        for (qsizetype row = 0; row < indices.size(); ++row) {
            if (ids[size_t(indices[row])] == *id) {
                found = int(row);
                break;
            }
        }
    } else {
        for (int row = 0; row < int(m_rows.size()); ++row) {
            if (m_rows.at(row).id == *id) {
                found = row;
                break;
            }
        }
    }
    m_lookedUp = id;
    m_lookedUpRow = found;
    return found;
}

QString ExpenseListModel::monthTitle(int group) const
{
    const Group& g = m_groups.at(group);
    const std::optional<Day> first = Day::fromIso(Day(g.year, g.month, 1).monthKey() + u"-01"_s);
    return first.value_or(Day::today()).formatted(u"MMMM yyyy");
}

qint64 ExpenseListModel::total(int group) const
{
    std::optional<qint64>& kept = m_totals.at(group);
    if (!kept) {
        const Group& g = m_groups.at(group);
        const Library& library = OpenBooks::of(m_model).lib();
        qint64 sum = 0;
        for (int row = g.firstRow; row < g.firstRow + g.count; ++row)
            sum = MoneyMath::saturatingAdd(sum, homeAmount(library, m_rows.at(row)));
        kept = sum;
    }
    return *kept;
}

QString ExpenseListModel::totalText(int group) const
{
    return MoneyFormat::string(total(group), OpenBooks::of(m_model).lib().home());
}

int ExpenseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size() + qsizetype(m_groups.size()));
}

QVariant ExpenseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int item = index.row();
    const int row = rowOfItem(item);
    switch (role) {
    case HeaderRole:
        return row < 0;
    case IdRole:
        return row < 0 ? QVariant() : QVariant::fromValue(m_rows.at(row).id);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (row < 0) {
            const int group = groupOfItem(item);
            return monthTitle(group) + u", "_s + totalText(group);
        }
        return m_rows.at(row).vendor.isEmpty() ? u"Untitled slip"_s : m_rows.at(row).vendor;
    default:
        return {};
    }
}

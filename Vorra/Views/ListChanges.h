#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include <optional>
#include <type_traits>

// One step of turning a list view's rows into new ones: rows first to last removed, or rows first
// to last inserted from position `from` of the new list. Positions are those of the rows as they
// stand after the steps before.
struct ListChange {
    enum class Kind { remove, insert };

    Kind kind = Kind::remove;
    int first = 0;
    int last = 0;
    int from = 0;

    bool operator==(const ListChange&) const = default;
};

// The removes and inserts that turn a list of identifiers into another, for a list model to tell
// its views precisely what changed: the rows both lists start and end with stay, and in between
// every run of rows that left and every run that came is one step, as long as the rows that stay
// keep their order. When they do not (or an identifier shows twice), the stretch between is removed
// and inserted again. None when more than `maxSteps` steps would be needed and a reset says it
// better.
template <typename Id>
std::optional<QList<ListChange>> listChanges(const QList<Id>& before, const QList<Id>& after, int maxSteps = 200)
{
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype oldEnd = before.size() - tail;
    const qsizetype newEnd = after.size() - tail;

    QList<ListChange> steps;
    const auto wholeStretch = [&] {
        steps.clear();
        if (oldEnd > head)
            steps.append({ ListChange::Kind::remove, int(head), int(oldEnd - 1), 0 });
        if (newEnd > head)
            steps.append({ ListChange::Kind::insert, int(head), int(newEnd - 1), int(head) });
    };
    if (oldEnd == head || newEnd == head) {
        wholeStretch();
        return steps;
    }

    QSet<Id> kept(after.begin() + head, after.begin() + newEnd);
    QSet<Id> held(before.begin() + head, before.begin() + oldEnd);
    if (kept.size() != newEnd - head || held.size() != oldEnd - head) {
        wholeStretch(); // an identifier twice: rows cannot be told apart
        return steps;
    }
    qsizetype i = head;
    qsizetype j = head;
    int at = int(head);
    while (i < oldEnd || j < newEnd) {
        if (i < oldEnd && j < newEnd && before.at(i) == after.at(j)) {
            ++i;
            ++j;
            ++at;
        } else if (i < oldEnd && !kept.contains(before.at(i))) {
            const qsizetype start = i;
            while (i < oldEnd && !kept.contains(before.at(i)))
                ++i;
            steps.append({ ListChange::Kind::remove, at, at + int(i - start) - 1, 0 });
        } else if (j < newEnd && !held.contains(after.at(j))) {
            const qsizetype start = j;
            while (j < newEnd && !held.contains(after.at(j)))
                ++j;
            steps.append({ ListChange::Kind::insert, at, at + int(j - start) - 1, int(start) });
            at += int(j - start);
        } else {
            wholeStretch(); // a row that stays moved
            break;
        }
        if (steps.size() > maxSteps)
            return std::nullopt;
    }
    return steps;
}

// A list model whose rows are values with an identity: replaceRows takes the new rows and tells
// the views the removes and inserts (or a reset when there are too many), then redraws the rows
// that stayed and changed.
class ListRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    template <typename Row, typename IdOf>
    void replaceRows(QList<Row>& rows, const QList<Row>& next, IdOf idOf)
    {
        using Id = std::decay_t<decltype(idOf(rows.first()))>;
        QList<Id> before;
        before.reserve(rows.size());
        for (const Row& row : rows)
            before.append(idOf(row));
        QList<Id> after;
        after.reserve(next.size());
        for (const Row& row : next)
            after.append(idOf(row));
        const std::optional<QList<ListChange>> steps = listChanges(before, after);
        if (!steps) {
            beginResetModel();
            rows = next;
            endResetModel();
            return;
        }
        for (const ListChange& step : *steps) {
            const int count = step.last - step.first + 1;
            if (step.kind == ListChange::Kind::remove) {
                beginRemoveRows({}, step.first, step.last);
                rows.remove(step.first, count);
                endRemoveRows();
            } else {
                beginInsertRows({}, step.first, step.last);
                // Copied in one go: a default row may be costly to make (a fresh identifier).
                QList<Row> merged;
                merged.reserve(rows.size() + count);
                merged.append(rows.cbegin(), rows.cbegin() + step.first);
                merged.append(next.cbegin() + step.from, next.cbegin() + step.from + count);
                merged.append(rows.cbegin() + step.first, rows.cend());
                rows = std::move(merged);
                endInsertRows();
            }
        }
        int firstChanged = -1;
        int lastChanged = -1;
        for (int k = 0; k < int(rows.size()); ++k) {
            if (rows.at(k) == next.at(k))
                continue;
            rows[k] = next.at(k);
            if (firstChanged < 0)
                firstChanged = k;
            lastChanged = k;
        }
        if (firstChanged >= 0)
            emit dataChanged(index(firstChanged), index(lastChanged));
    }
};

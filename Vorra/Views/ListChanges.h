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

// The removes and inserts that turn a list of rows into another (told apart by `idOf`), for a list model to tell
// its views precisely what changed: the rows both lists start and end with stay, and in between
// every run of rows that left and every run that came is one step, as long as the rows that stay
// keep their order. When rows only went, or only came, the rows kept are those of the shorter list
// in order; otherwise, when the rows that stay do not keep their order (or an identifier shows
// twice), the stretch between is removed and inserted again. None when more than `maxSteps` steps
// would be needed and a reset says it better.
template <typename Row, typename IdOf>
std::optional<QList<ListChange>> listChanges(
    const QList<Row>& before, const QList<Row>& after, IdOf idOf, int maxSteps = 200)
{
    using Id = std::decay_t<decltype(idOf(before.first()))>;
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && idOf(before.at(head)) == idOf(after.at(head)))
        ++head;
    qsizetype tail = 0;
    while (
        tail < shortest - head && idOf(before.at(before.size() - 1 - tail)) == idOf(after.at(after.size() - 1 - tail)))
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

    // Rows only removed, or only inserted (a match takes many lines off a tab at once): one walk,
    // with no sets of the rows to build.
    if (newEnd - head != oldEnd - head) {
        const bool fewer = newEnd - head < oldEnd - head;
        const QList<Row>& longer = fewer ? before : after;
        const QList<Row>& shorter = fewer ? after : before;
        const qsizetype longerEnd = fewer ? oldEnd : newEnd;
        const qsizetype shorterEnd = fewer ? newEnd : oldEnd;
        qsizetype i = head;
        qsizetype j = head;
        bool tooMany = false;
        while (i < longerEnd) {
            if (j < shorterEnd && idOf(longer.at(i)) == idOf(shorter.at(j))) {
                ++i;
                ++j;
                continue;
            }
            const qsizetype start = i;
            while (i < longerEnd && (j >= shorterEnd || idOf(longer.at(i)) != idOf(shorter.at(j))))
                ++i;
            tooMany = tooMany || steps.size() >= maxSteps;
            if (tooMany)
                continue;
            // Removed rows go from where the kept ones have reached; inserted ones are at their place.
            const int at = int(fewer ? j : start);
            steps.append({ fewer ? ListChange::Kind::remove : ListChange::Kind::insert, at, at + int(i - start) - 1,
                fewer ? 0 : int(start) });
        }
        if (j == shorterEnd && tooMany)
            return std::nullopt;
        if (j == shorterEnd)
            return steps;
        steps.clear();
    }

    QSet<Id> kept;
    kept.reserve(newEnd - head);
    for (qsizetype k = head; k < newEnd; ++k)
        kept.insert(idOf(after.at(k)));
    QSet<Id> held;
    held.reserve(oldEnd - head);
    for (qsizetype k = head; k < oldEnd; ++k)
        held.insert(idOf(before.at(k)));
    if (kept.size() != newEnd - head || held.size() != oldEnd - head) {
        wholeStretch(); // an identifier twice: rows cannot be told apart
        return steps;
    }
    qsizetype i = head;
    qsizetype j = head;
    int at = int(head);
    while (i < oldEnd || j < newEnd) {
        if (i < oldEnd && j < newEnd && idOf(before.at(i)) == idOf(after.at(j))) {
            ++i;
            ++j;
            ++at;
        } else if (i < oldEnd && !kept.contains(idOf(before.at(i)))) {
            const qsizetype start = i;
            while (i < oldEnd && !kept.contains(idOf(before.at(i))))
                ++i;
            steps.append({ ListChange::Kind::remove, at, at + int(i - start) - 1, 0 });
        } else if (j < newEnd && !held.contains(idOf(after.at(j)))) {
            const qsizetype start = j;
            while (j < newEnd && !held.contains(idOf(after.at(j))))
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
        const std::optional<QList<ListChange>> steps = listChanges(rows, next, idOf);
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

#pragma once

#include "ExpenseSearch.h"
#include "RecordAlignment.h"
#include "RecordRows.h"
#include "Screen.h"

#include "Models/Library.h"
#include "Money/Day.h"

#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

// The list of the expenses screen: the expenses that pass the filter and the search text, newest
// first (by day, then by the moment they were made; equal ones in library order). The list of one
// state of the books, filter, search text and month is kept until one of them changes. The order of
// the books and their searched texts are kept too and brought up to date with each new state of the
// books, redoing only the expenses that changed, so a new search text only filters.
class ExpenseList {
public:
    ExpenseRows sorted(const Library& library, quint64 revision, ExpenseFilter filter, const QString& search);
    // The id of the first expense sorted() gives, found without making the whole list.
    std::optional<QUuid> first(const Library& library, quint64 revision, ExpenseFilter filter, const QString& search);

    // Whether an expense passes the filter on the day given as today.
    static bool passes(const Expense& expense, ExpenseFilter filter, const Day& today);

    // Works out the order and the searched texts of the books ahead of their first use, as they are
    // read.
    void prepare(const Library& library, quint64 revision);
    // Takes the order and the texts prepared as the books were read, in place of any this list
    // holds (of the books before), under the revision the books got once they were in; books
    // changed since are then taken as any change is, redoing only the expenses that changed.
    void adopt(ExpenseList&& prepared, quint64 revision);

private:
    struct Cached {
        quint64 revision = 0;
        ExpenseFilter filter = ExpenseFilter::all;
        QString search;
        Day today;
        ExpenseRows rows;
    };
    // What orders one expense.
    struct OrderKey {
        qint64 day = 0;
        qint64 created = 0;

        bool operator==(const OrderKey&) const = default;
    };

    using Difference = RecordList<Expense>::Difference;

    const Cached* cached(quint64 revision, ExpenseFilter filter, const QString& search, const Day& today) const;
    static OrderKey keyOf(const Expense& expense);
    bool before(qsizetype a, qsizetype b) const;
    void prepareOrder(const Library& library, quint64 revision);
    bool placeChanged(const RecordList<Expense>& expenses);
    bool findReplaced(const RecordList<Expense>& expenses);
    void moveKeptAlong();
    void writeReplacedKeys();
    void placeByWalking(const RecordList<Expense>& expenses);
    void prepareSearch(const Library& library, quint64 revision);
    QList<qsizetype>& roomForRows();

    std::optional<Cached> m_cached;
    std::optional<quint64> m_orderRevision;
    RecordList<Expense> m_expenses; // the expenses the order was made from (shared with those books)
    std::vector<OrderKey> m_keys; // in library order
    std::vector<qsizetype> m_order; // library indices, newest first
    struct {
        std::vector<EarlierPlace> earlier;
        std::vector<qsizetype> nowAt, moved, kept, merged;
        std::vector<OrderKey> keys;
        std::vector<Difference> replaced; // the stretches of the books placed again, as in placeChanged
        std::vector<OrderKey> stretchKeys, replacedKeys;
        std::vector<qsizetype> shiftedFrom, shifts;
    } m_work; // room reused by each new order
    // The positions of the lists given out, kept to be written again once nothing else holds them:
    // a list of a hundred thousand rows in fresh memory on each change costs more in the pages'
    // first touch than in the copy.
    std::array<QList<qsizetype>, 3> m_rowLists;
    size_t m_oldestRowList = 0;
    std::optional<quint64> m_searchRevision;
    ExpenseSearch m_search;
};

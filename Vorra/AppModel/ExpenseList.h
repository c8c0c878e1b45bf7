#pragma once

#include "ExpenseSearch.h"
#include "Screen.h"

#include "Models/Library.h"
#include "Money/Day.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// The list of the expenses screen: the expenses that pass the filter and the search text, newest
// first (by day, then by the moment they were made; equal ones in library order). The list of one
// state of the books, filter, search text and month is kept until one of them changes; the order
// of the books and their searched texts are kept per state of the books, so a new search text
// only filters.
class ExpenseList {
public:
    QList<Expense> sorted(const Library& library, quint64 revision, ExpenseFilter filter, const QString& search);
    // The id of the first expense sorted() gives, found in one pass without sorting.
    std::optional<QUuid> first(const Library& library, quint64 revision, ExpenseFilter filter, const QString& search);

    // Whether an expense passes the filter on the day given as today.
    static bool passes(const Expense& expense, ExpenseFilter filter, const Day& today);

private:
    struct Cached {
        quint64 revision = 0;
        ExpenseFilter filter = ExpenseFilter::all;
        QString search;
        Day today;
        QList<Expense> list;
    };

    bool matches(qsizetype index, const QString& key) const;
    void prepareOrder(const Library& library, quint64 revision);
    void prepareSearch(const Library& library, quint64 revision);

    std::optional<Cached> m_cached;
    std::optional<quint64> m_orderRevision;
    std::vector<qsizetype> m_order; // library indices, newest first
    std::optional<quint64> m_searchRevision;
    ExpenseSearch m_search;
};

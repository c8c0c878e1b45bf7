#pragma once

#include "AppModel/RecordRows.h"

#include <QAbstractListModel>
#include <QUuid>

#include <optional>
#include <vector>

class AppModel;

// The items of the expense list: the model's sorted expenses (already filtered and searched) in
// month groups, newest month first, each group opened by a header item. Items are numbered through
// the whole list, headers included; a row is an expense's place among the shown expenses. The
// groups and the places of items are worked out in one pass over the rows; a month's total is
// worked out the first time its header is asked for, and kept until the next refresh.
class ExpenseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, HeaderRole };

    struct Group {
        qint64 year = 0;
        qint64 month = 0;
        int firstRow = 0; // among the shown expenses
        int count = 0;
        int headerItem = 0; // the item of its header; its rows follow it
    };

    explicit ExpenseListModel(AppModel& model, QObject* parent = nullptr);

    // Takes the model's list as it is now; false when it is the very list already shown (the books,
    // filter and search unchanged), which is then left as it is.
    bool refresh();

    const ExpenseRows& rows() const { return m_rows; }
    const std::vector<Group>& groups() const { return m_groups; }

    bool isHeader(int item) const;
    // The group an item belongs to (its header or one of its rows).
    int groupOfItem(int item) const;
    int groupOfRow(int row) const;
    int itemOfRow(int row) const { return row + groupOfRow(row) + 1; }
    // The row of an expense item; -1 for a header.
    int rowOfItem(int item) const;
    const Expense& expenseAt(int item) const { return m_rows.at(rowOfItem(item)); }
    // The shown row of the expense, or -1 when it is not shown.
    int rowOf(const std::optional<QUuid>& id) const;

    // "March 2025".
    QString monthTitle(int group) const;
    // The sum of the group's expenses in the home currency, tax included.
    qint64 total(int group) const;
    QString totalText(int group) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    AppModel& m_model;
    ExpenseRows m_rows;
    std::vector<Group> m_groups;
    mutable std::vector<std::optional<qint64>> m_totals;
    mutable std::optional<QUuid> m_lookedUp;
    mutable int m_lookedUpRow = -1;
};

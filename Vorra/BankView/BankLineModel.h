#pragma once

#include "RootView/ListChanges.h"

#include "Models/Library.h"

// The lines of the bank screen's current tab, in the books' order: the open lines (To match), the
// matched ones, or all. Each row is a copy of its line.
class BankLineModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Tab { toMatch = 0, matched = 1, all = 2 };

    using ListRowsModel::ListRowsModel;

    // Whether a line is listed under the tab (any tab other than 0 and 1 lists every line).
    static bool shows(int tab, const BankTransaction& line);

    void refresh(const Library& library, int tab);
    // The line of a row, as the books held it at the last refresh.
    const BankTransaction& line(int row) const { return m_books.transactions.at(m_rows.at(row).position); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // What a card shows of its line, and where the line stands in the books; narrations compare
    // as stored.
    struct Row {
        QUuid id;
        qsizetype position = 0;
        Day date;
        qint64 amount = 0;
        QString text;
        std::optional<QUuid> expenseID;
        std::optional<QUuid> invoiceID;
        std::optional<QUuid> paymentID;
        bool ignored = false;

        bool operator==(const Row&) const = default;
    };

    Library m_books; // a shared copy: the lines the rows stand for
    QList<Row> m_rows;
};

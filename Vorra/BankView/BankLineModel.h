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
    const BankTransaction& line(int row) const { return m_rows.at(row).line; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        BankTransaction line;

        // What the card shows of its line; narrations compare as stored.
        bool operator==(const Row& other) const
        {
            const BankTransaction& a = line;
            const BankTransaction& b = other.line;
            return a.id == b.id && a.date == b.date && a.amount == b.amount && a.text == b.text
                && a.expenseID == b.expenseID && a.invoiceID == b.invoiceID && a.paymentID == b.paymentID
                && a.ignored == b.ignored;
        }
    };

    QList<Row> m_rows;
};

#pragma once

#include "AppModel/Screen.h"
#include "Views/RowListModel.h"

#include "Models/Library.h"

// A line of the books a bank list's row points at; two rows are alike when their cards would show
// the same.
struct BankLineRow {
    QUuid id;
    const BankTransaction* line = nullptr;

    bool operator==(const BankLineRow& other) const;
};

// The lines of the bank screen's current tab, in the books' order: the open lines (To match), the
// matched ones, or all. Each row is a copy of its line.
class BankLineModel : public RowListModel<BankLineRow> {
    Q_OBJECT
public:
    using RowListModel::RowListModel;

    // Whether a line is listed under the tab.
    static bool shows(BankFilter tab, const BankTransaction& line);

    void refresh(const Library& library, BankFilter tab);
    // The line of a row, as the books held it at the last refresh.
    const BankTransaction& line(int row) const { return *m_rows.at(row).line; }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    using Row = BankLineRow;

    Library m_books; // a shared copy, never changed: the lines the rows point at
};

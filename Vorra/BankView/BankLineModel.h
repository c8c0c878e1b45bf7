#pragma once

#include "AppModel/Screen.h"
#include "Views/ListChanges.h"

#include "Models/Library.h"

// The lines of the bank screen's current tab, in the books' order: the open lines (To match), the
// matched ones, or all. Each row is a copy of its line.
class BankLineModel : public ListRowsModel {
    Q_OBJECT
public:
    using ListRowsModel::ListRowsModel;

    // Whether a line is listed under the tab.
    static bool shows(BankFilter tab, const BankTransaction& line);

    void refresh(const Library& library, BankFilter tab);
    // The line of a row, as the books held it at the last refresh.
    const BankTransaction& line(int row) const { return *m_rows.at(row).line; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // A line of the held books; two rows are alike when their cards would show the same.
    struct Row {
        QUuid id;
        const BankTransaction* line = nullptr;

        bool operator==(const Row& other) const;
    };

    Library m_books; // a shared copy, never changed: the lines the rows point at
    QList<Row> m_rows;
};

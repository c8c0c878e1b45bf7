#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

// What a table of cells tells assistive technology of what it does not have: no caption or
// summary, no row described, and no row or column selected or selectable as a whole, unless the
// table says otherwise (a combo box's list, whose rows are its choices). Each table says how many
// rows and columns it has, which cell stands where and which cells are selected.
class AccessibleCellTable : public QAccessibleTableInterface {
public:
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }
};

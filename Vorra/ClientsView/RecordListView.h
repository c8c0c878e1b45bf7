#pragma once

#include "Presses/RowActions.h"

#include <QListView>

// A list of the Clients screen: rows painted by their delegate, no selection of its own (the screen
// keeps it), a press anywhere on a row reported by its number (RowPress), and so is the row a key
// moves the selection to while the list has the focus (ListPaging: the arrows, a screenful, the
// ends). While the list has focus the keys brought (ListFocusMark) the selected row wears the
// keyboard's mark; assistive technology presses a row as a click does.
class RecordListView : public QListView, public RowActions {
    Q_OBJECT
public:
    explicit RecordListView(QWidget* parent = nullptr);

    bool isRowSelected(const QModelIndex& index) const override;
    bool isRowPressable(const QModelIndex& index) const override { return index.isValid(); }
    void pressRow(const QModelIndex& index) override { emit rowClicked(index.row()); }

signals:
    void rowClicked(int row);

protected:
    // The view keeps no current row of Qt's, whose changes Qt would say as another focus: its place
    // is the chosen row, or its own keyboard place.
    void currentChanged(const QModelIndex&, const QModelIndex&) override { }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

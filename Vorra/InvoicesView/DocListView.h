#pragma once

#include "Presses/RowActions.h"

#include <QListView>

// The scrolling rows of the document list. A press on a row reports it and takes the keyboard focus
// (RowPress); while focused, the arrows, Page Up and Page Down, Home and End report a step
// (ListPaging) and go no further. The selection is the application model's, drawn by the delegate:
// the view keeps none of its own. The rows end 20 pixels above the bottom of what can be scrolled.
// While the list has focus the keys brought (ListFocusMark) the selected row wears the keyboard's
// mark; assistive technology presses a row as a click does.
class DocListView : public QListView, public RowActions {
    Q_OBJECT
public:
    explicit DocListView(QWidget* parent = nullptr);

    bool isRowSelected(const QModelIndex& index) const override;
    bool isRowPressable(const QModelIndex& index) const override { return index.isValid(); }
    void pressRow(const QModelIndex& index) override { emit rowPressed(index.row()); }

signals:
    void rowPressed(int row);
    void stepped(int step);

protected:
    // The view keeps no current row of Qt's, whose changes Qt would say as another focus: its place
    // is the chosen row, or its own keyboard place.
    void currentChanged(const QModelIndex&, const QModelIndex&) override { }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
};

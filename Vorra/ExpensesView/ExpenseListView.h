#pragma once

#include "Presses/RowActions.h"

#include <QAbstractItemView>

class ExpenseListModel;
class ExpenseRowDelegate;

// The scrolling part of the expense list. Its items have two heights (month headers and rows), so
// it places them itself: an item's place follows from its group's, found by a binary search over
// the months, and nothing is measured item by item, however long the list. The header of the month
// at the top stays pinned while its rows pass beneath it. A press on a row reports it and takes the
// keyboard focus (RowPress), but for one on the pinned header; while focused, the arrows, Page Up
// and Page Down, Home and End report a step (ListPaging) and Backspace or Delete reports a delete;
// each is taken whether or not anything changes. The selection is the application model's, drawn
// by the delegate: the view keeps none of its own; while the list has focus the keys brought
// (ListFocusMark) the selected row wears the keyboard's mark. Assistive technology reads the rows
// as they are drawn and presses a row as a click does.
class ExpenseListView : public QAbstractItemView, public RowActions {
    Q_OBJECT
public:
    static constexpr int kBottomInset = 20;

    explicit ExpenseListView(QWidget* parent = nullptr);

    void setListModel(ExpenseListModel* model, ExpenseRowDelegate* delegate);

    // Where an item lies in the content (unscrolled).
    QRect itemRect(int item) const;
    // The item at a height of the content, or -1 past the end.
    int itemAtY(int y) const;
    int contentHeight() const;
    // Brings a row into view, scrolling as little as it takes (the pinned header counts).
    void ensureRowVisible(int row);
    // Draws the row again, with what its slip casts on its neighbours (a row of -1 is none).
    void updateRow(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    QString rowName(const QModelIndex& index) const override;
    bool isRowSelected(const QModelIndex& index) const override;
    int chosenRow(const QAbstractItemView* view) const override;
    bool isRowPressable(const QModelIndex& index) const override;
    void pressRow(const QModelIndex& index) override;

signals:
    void rowPressed(int row);
    void stepped(int step);
    void deletePressed();

protected:
    // The view keeps no current row of Qt's, whose changes Qt would say as another focus: its place
    // is the chosen row, or its own keyboard place.
    void currentChanged(const QModelIndex&, const QModelIndex&) override { }
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override { }
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int headerStride() const;
    int rowStride() const;
    int groupTop(int group) const;
    // The month whose header is pinned over the top of the view, or -1, and where that header lies.
    int pinnedGroup() const;
    QRect pinnedHeader() const;
    void prepareSlipsAfter(int rowWidth);

    ExpenseListModel* m_list = nullptr;
    ExpenseRowDelegate* m_delegate = nullptr;
    bool m_slipsQueued = false;
};

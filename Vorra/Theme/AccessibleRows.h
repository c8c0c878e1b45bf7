#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QAbstractItemModel;
class QAbstractItemView;

// A list whose rows a delegate draws (RowActions), as assistive technology reads it: a list of
// items, each named like its row and pressed as a click on it, with the buttons drawn in the row as
// its children. Rows outside the view are reported off screen. The items are made as they are
// asked for and dropped when the rows change.
class AccessibleRowList : public QAccessibleWidget {
public:
    explicit AccessibleRowList(QAbstractItemView* view);
    ~AccessibleRowList() override;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Forgets the items made so far (the rows changed).
    void dropItems();

private:
    QAbstractItemView* view() const;
    void watch() const;

    mutable QHash<int, QAccessible::Id> m_items;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QPointer<QObject> m_watcher;
};

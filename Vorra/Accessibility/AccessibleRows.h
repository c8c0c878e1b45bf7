#pragma once

#include "AccessibleChildren.h"

#include <QAccessibleWidget>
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

    // Whether a view's rows are painted ones of ours: it or its delegate has actions, or it keeps a
    // keyboard place among them (RowPlace, made with the view, before its delegate may come).
    static bool isPaintedList(const QAbstractItemView* view);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Forgets the items made so far (the rows changed).
    void dropItems();

    // Tells assistive technology where the keyboard is in a list that has the focus: the row (or a
    // button of it, -1 for the row itself) takes the focus, is selected, and is the list's active
    // descendant. Nothing while the list does not have the focus.
    static void announce(QAbstractItemView* view, int row, int part = -1);
    // The same for the list's current place, after the events of the turn in hand (the list's own
    // focus event first, when the list has just taken the focus).
    static void announceLater(QAbstractItemView* view);

private:
    QAbstractItemView* view() const;
    void watch() const;

    mutable AccessibleChildren<int> m_items;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QPointer<QObject> m_watcher;
};

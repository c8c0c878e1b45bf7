#pragma once

#include "AccessibleChildren.h"

#include <QAccessibleWidget>

class QAbstractItemView;

// The table of days of a calendar (QCalendarWidget) as assistive technology reads it: a table whose
// children are its cells, the names of the weekdays and then each day, named in full as a person
// says it («Tuesday, 24 November 2026»), a day of the month before or after the one shown too;
// selected where the calendar's selection is, focused where its keys are. The cells are made as they
// are asked for.
class AccessibleDayGrid : public QAccessibleWidget {
public:
    explicit AccessibleDayGrid(QAbstractItemView* view);

    // Whether the view is a calendar's table of days.
    static bool isDayGrid(const QObject* view);
    // The child a view's own event names by its place in Qt's table, which counts hidden headers: the
    // same cell's place among the grid's children.
    static int childOfTablePlace(const QAbstractItemView* view, int place);

    QAccessible::Role role() const override { return QAccessible::Table; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QAbstractItemView* view() const;

    mutable AccessibleChildren<int> m_cells;
};

#pragma once

#include "AccessibleCellTable.h"
#include "AccessibleChildren.h"

#include <QAccessibleWidget>

#include <utility>

class QAbstractItemView;

// The table of days of a calendar (QCalendarWidget) as assistive technology reads it: a table named
// by the month it shows («November 2026») whose children are its cells, the names of the weekdays
// and then each day, named in full as a person says it («Tuesday, 24 November 2026»), a day of the
// month before or after the one shown too; selected where the calendar's selection is, focused
// where its keys are. The children are numbered as Qt numbers the places of its table, which counts
// a row and a column of headers the calendar hides (their places are children that no one sees), so
// that each event Qt sends of a day (the keys on it, the day selected) names the child that is that
// day. Read as a table, its rows are the weeks and its columns the weekdays, each headed by its
// name. A day the calendar takes is chosen by its press, as Return chooses it, and its SetFocus
// (the bus's GrabFocus) puts the calendar's keys on it, as the arrow keys do, choosing nothing. The
// cells are made as they are asked for, each known by its row and column of the calendar's grid and
// found at the place among the children that row and column have, also once the grid has changed its
// shape (the weeks' numbers hidden as the calendar is set up). A cell stands for its place, whose day
// is another on each page the calendar turns to, and says so as it changes (tellChanges): a screen
// reader keeps what it read of a cell until told that it changed.
class AccessibleDayGrid : public QAccessibleWidget, public AccessibleCellTable {
public:
    explicit AccessibleDayGrid(QAbstractItemView* view);

    // Whether the view is a calendar's table of days.
    static bool isDayGrid(const QObject* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    // Qt hands every change of the calendar's model here before it tells of it (a page turned, the
    // days it takes or the weekday its weeks begin on changed): the cells tell what changed.
    void modelChange(QAccessibleTableModelChangeEvent* event) override;
    // Each cell made tells what it says that it did not before: its name, whether its day can be
    // chosen and whether it is selected; on every change of the model and of the selection. Qt's own
    // events of the days selected are not passed on (AccessibleUpdates).
    void tellChanges();

private:
    QAbstractItemView* view() const;
    // The cell at a row and column of the grid, the weekdays' names and the weeks' numbers included;
    // a place of the hidden headers at a row or column of -1.
    QAccessibleInterface* cellOfGrid(int row, int column) const;

    mutable AccessibleChildren<std::pair<int, int>> m_cells;
};

/*
 * Presents the grid of a QCalendarWidget as a table whose children are its cells, headers
 * included. Each cell is known by a flat number, row times columns plus column, which the lookups
 * by index, by screen point and by focus share. A cell stores only its view, row and column, and
 * reads its date, role and state from the calendar when asked, so it follows a change of month.
 */
#include "AccessibleDayGrid.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPointer>
#include <QWindow>

namespace {

// Searches the ancestors only, starting at the view's parent. Null when none is a calendar; the
// helpers below use the result unchecked, so they need a view that passes isDayGrid().
QCalendarWidget* calendarOf(const QObject* view)
{
    for (QObject* up = view ? view->parent() : nullptr; up; up = up->parent()) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(up))
            return calendar;
    }
    return nullptr;
}

// The grid's rows and columns that hold days, after the weekdays' names and the weeks' numbers.
int firstDayRow(const QCalendarWidget* calendar)
{
    return calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
}

int firstDayColumn(const QCalendarWidget* calendar)
{
    return calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
}

// The day of a cell of the grid: the days run on from the first cell, the first of the month shown
// or a day of the month before.
QDate dayOf(const QAbstractItemView* view, const QModelIndex& index)
{
    const QCalendarWidget* calendar = calendarOf(view);
    const int row = index.row() - firstDayRow(calendar);
    const int column = index.column() - firstDayColumn(calendar);
    // Header cells have no day; the invalid date makes text() go on to the weekday or the plain
    // cell text.
    if (row < 0 || column < 0)
        return {};
    const int first
        = view->model()->index(firstDayRow(calendar), firstDayColumn(calendar)).data(Qt::DisplayRole).toInt();
    const QDate shown(calendar->yearShown(), calendar->monthShown(), 1);
    // If October is shown and the first cell reads 30, the start is 1 September plus 29 days, 30
    // September. The cell two rows down and three columns along is then 17 days later, 17 October.
    const QDate start = first == 1 ? shown : shown.addMonths(-1).addDays(first - 1);
    return start.addDays(7 * row + column);
}

class DayCell : public QAccessibleInterface {
public:
    DayCell(QAbstractItemView* view, int row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
    {
    }

    // Also false once the view is gone, so text(), rect() and state() test it before they touch
    // the view.
    bool isValid() const override { return m_view && m_view->model() && index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QCalendarWidget* calendar = calendarOf(m_view);
        if (const QDate day = dayOf(m_view, index()); day.isValid())
            return calendar->locale().toString(day, QStringLiteral("dddd, d MMMM yyyy"));
        if (isWeekday()) {
            // Qt numbers the days from Monday as 1 to Sunday as 7. In a week starting on Sunday,
            // with days from column 1, column 2 gives (7 - 1 + 2 - 1) % 7 + 1 = 1, Monday.
            const int weekday = (int(calendar->firstDayOfWeek()) - 1 + m_column - firstDayColumn(calendar)) % 7 + 1;
            return calendar->locale().dayName(weekday, QLocale::LongFormat);
        }
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect at = m_view->visualRect(index());
        // visualRect() is relative to the viewport, while accessibility wants screen coordinates.
        return { m_view->viewport()->mapToGlobal(at.topLeft()), at.size() };
    }
    QAccessible::Role role() const override
    {
        // The row test comes first, so a cell in both the header row and the week column is a
        // column header.
        return isWeekday() ? QAccessible::ColumnHeader : isWeek() ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Headers can't be selected or focused, so they keep the default state.
        if (isWeekday() || isWeek())
            return state;
        state.disabled = !(index().flags() & Qt::ItemIsEnabled);
        state.selectable = state.focusable = !state.disabled;
        state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
        // The current cell counts as focused only while the view has the keyboard focus, the same
        // rule as in focusChild().
        state.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        return state;
    }

private:
    QModelIndex index() const { return m_view ? m_view->model()->index(m_row, m_column) : QModelIndex(); }
    bool isWeekday() const { return m_row < firstDayRow(calendarOf(m_view)); }
    bool isWeek() const { return !isWeekday() && m_column < firstDayColumn(calendarOf(m_view)); }

    // Becomes null when the view is deleted, since an interface may still be held after that.
    QPointer<QAbstractItemView> m_view;
    int m_row;
    int m_column;
};

} // namespace

AccessibleDayGrid::AccessibleDayGrid(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::Table)
{
}

bool AccessibleDayGrid::isDayGrid(const QObject* view)
{
    return qobject_cast<const QAbstractItemView*>(view) && calendarOf(view);
}

int AccessibleDayGrid::childOfTablePlace(const QAbstractItemView* view, int place)
{
    // Qt counts a corner, a header cell before each row and a row of header cells, hidden or not.
    const int columns = view->model() ? view->model()->columnCount() : 0;
    // With 8 columns a table row takes 9 places: place 20 is row 20 / 9 - 1 = 1 and column 20 % 9
    // - 1 = 1, so child 9. Places in the header row or header column give -1, as does every place
    // when there are no columns.
    const int row = place / (columns + 1) - 1;
    const int column = place % (columns + 1) - 1;
    return row < 0 || column < 0 ? -1 : row * columns + column;
}

QAbstractItemView* AccessibleDayGrid::view() const
{
    return static_cast<QAbstractItemView*>(widget());
}

int AccessibleDayGrid::childCount() const
{
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount() * model->columnCount() : 0;
}

QAccessibleInterface* AccessibleDayGrid::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const int columns = view()->model()->columnCount();
    // Undoes the flat number: with 8 columns, index 17 is row 2, column 1.
    return m_cells.of(index, [&] { return new DayCell(view(), index / columns, index % columns); });
}

int AccessibleDayGrid::indexOfChild(const QAccessibleInterface* child) const
{
    // Finds the number a cell was stored under; an interface that isn't among the stored cells
    // gives -1.
    return m_cells.keyOf(child).value_or(-1);
}

QAccessibleInterface* AccessibleDayGrid::childAt(int x, int y) const
{
    // The point arrives in screen coordinates, but indexAt() expects the viewport's. A point
    // outside the cells yields no child.
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row() * view()->model()->columnCount() + at.column()) : nullptr;
}

QAccessibleInterface* AccessibleDayGrid::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return child(current.row() * view()->model()->columnCount() + current.column());
}

#include "AccessibleDayGrid.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace {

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

// A cell's place in Qt's table, which counts the header row and column the calendar hides (a row
// or column of -1): the place Qt's own events tell of the cell by, and its index among the grid's
// children.
int tablePlace(const QAbstractItemView* view, int row, int column)
{
    const int columns = view->model() ? view->model()->columnCount() : 0;
    return (row + 1) * (columns + 1) + column + 1;
}

// The day of a cell of the grid: the days run on from the first cell, the first of the month shown
// or a day of the month before.
QDate dayOf(const QAbstractItemView* view, const QModelIndex& index)
{
    const QCalendarWidget* calendar = calendarOf(view);
    const int row = index.row() - firstDayRow(calendar);
    const int column = index.column() - firstDayColumn(calendar);
    if (row < 0 || column < 0)
        return {};
    const int first
        = view->model()->index(firstDayRow(calendar), firstDayColumn(calendar)).data(Qt::DisplayRole).toInt();
    const QDate shown(calendar->yearShown(), calendar->monthShown(), 1);
    const QDate start = first == 1 ? shown : shown.addMonths(-1).addDays(first - 1);
    return start.addDays(7 * row + column);
}

// The name of the weekday over a column of days (0 the first).
QString weekdayName(const QCalendarWidget* calendar, int column)
{
    const int weekday = (int(calendar->firstDayOfWeek()) - 1 + column) % 7 + 1;
    return calendar->locale().dayName(weekday, QLocale::LongFormat);
}

// Chooses the day as Return on it does, after the request is answered: the calendar shows it and
// reports it activated.
void chooseDay(QAbstractItemView* view, QDate day)
{
    QMetaObject::invokeMethod(
        view,
        [view, day] {
            QCalendarWidget* calendar = calendarOf(view);
            if (!calendar || !calendar->isVisible() || !calendar->isEnabled())
                return;
            calendar->setSelectedDate(day);
            if (calendar->selectedDate() == day)
                emit calendar->activated(day);
        },
        Qt::QueuedConnection);
}

// Puts the calendar's keys on the day, as the arrow keys move them, choosing nothing.
void goToDay(QAbstractItemView* view, QDate day)
{
    QMetaObject::invokeMethod(
        view,
        [view, day] {
            QCalendarWidget* calendar = calendarOf(view);
            if (!calendar || !calendar->isVisible())
                return;
            calendar->setSelectedDate(day);
            view->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

// A cell of the grid: a weekday's name over its column, a week's number before its row, or a day,
// which a press chooses and SetFocus goes to; or a place of the headers the calendar hides (its row
// or column -1), which no one sees. A cell is a place of the grid, whose day is another on each page
// the calendar turns to: it tells what it says as it changes (tellChanges).
class DayCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    DayCell(QAbstractItemView* view, int row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
        , m_told(saying())
    {
    }

    // Tells assistive technology what the cell says now that it did not when made or last told: its
    // name, whether its day can be chosen and whether it is selected. A screen reader keeps what it
    // read of an object until told that it changed, and would name a day by one no longer there.
    void tellChanges()
    {
        const Saying now = saying();
        if (now.name != m_told.name) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
        if (now.disabled != m_told.disabled) {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent taken(this, changed);
            QAccessible::updateAccessibility(&taken);
        }
        if (now.selected != m_told.selected) {
            QAccessibleEvent selection(this, now.selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&selection);
        }
        m_told = now;
    }

    bool isValid() const override { return m_view && m_view->model() && (isHidden() || index().isValid()); }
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
        if (t != QAccessible::Name || !isValid() || isHidden())
            return {};
        const QCalendarWidget* calendar = calendarOf(m_view);
        if (const QDate day = this->day(); day.isValid())
            return calendar->locale().toString(day, QStringLiteral("dddd, d MMMM yyyy"));
        if (isWeekday())
            return weekdayName(calendar, m_column - firstDayColumn(calendar));
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid() || isHidden())
            return {};
        const QRect at = m_view->visualRect(index());
        return { m_view->viewport()->mapToGlobal(at.topLeft()), at.size() };
    }
    QAccessible::Role role() const override
    {
        return isWeekday() ? QAccessible::ColumnHeader : isWeek() ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = isHidden();
        if (!isDay())
            return state;
        state.disabled = !enabled();
        state.selectable = state.focusable = !state.disabled;
        state.selected = isSelected();
        state.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && isDay())
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && isDay())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A day the calendar takes: pressed, it is chosen as Return chooses it; SetFocus puts the keys
    // on it.
    QStringList actionNames() const override
    {
        return isValid() && isDay() && enabled() ? QStringList { pressAction(), setFocusAction() } : QStringList();
    }
    void doAction(const QString& action) override
    {
        if (!actionNames().contains(action))
            return;
        if (action == pressAction())
            chooseDay(m_view, day());
        else
            goToDay(m_view, day());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return headerCell(firstDayRow(calendarOf(m_view)) > 0 ? tablePlace(m_view, 0, m_column) : -1);
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return headerCell(firstDayColumn(calendarOf(m_view)) > 0 ? tablePlace(m_view, m_row, 0) : -1);
    }
    int columnIndex() const override { return m_column - firstDayColumn(calendarOf(m_view)); }
    int rowIndex() const override { return m_row - firstDayRow(calendarOf(m_view)); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // What the cell says that changes with the day at its place and with the selection.
    struct Saying {
        QString name;
        bool disabled = false;
        bool selected = false;
    };

    Saying saying() const
    {
        const QAccessible::State now = state();
        return { text(QAccessible::Name), bool(now.disabled), bool(now.selected) };
    }
    QModelIndex index() const { return m_view ? m_view->model()->index(m_row, m_column) : QModelIndex(); }
    QDate day() const { return dayOf(m_view, index()); }
    bool isHidden() const { return m_row < 0 || m_column < 0; }
    bool isWeekday() const { return !isHidden() && m_row < firstDayRow(calendarOf(m_view)); }
    bool isWeek() const { return !isHidden() && !isWeekday() && m_column < firstDayColumn(calendarOf(m_view)); }
    bool isDay() const { return !isHidden() && !isWeekday() && !isWeek(); }
    bool enabled() const { return m_view->isEnabled() && (index().flags() & Qt::ItemIsEnabled); }
    // The grid's child at a place (none for -1), as a list of header cells.
    QList<QAccessibleInterface*> headerCell(int place) const
    {
        QAccessibleInterface* grid = parent();
        QAccessibleInterface* header = grid && place >= 0 ? grid->child(place) : nullptr;
        return header ? QList<QAccessibleInterface*> { header } : QList<QAccessibleInterface*> {};
    }

    QPointer<QAbstractItemView> m_view;
    int m_row;
    int m_column;
    Saying m_told;
};

} // namespace

AccessibleDayGrid::AccessibleDayGrid(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::Table)
{
    // The table is named by the month it shows, which the person pages through.
    if (QCalendarWidget* calendar = calendarOf(view)) {
        QObject::connect(calendar, &QCalendarWidget::currentPageChanged, view, [view] {
            if (!QAccessible::isActive())
                return;
            QAccessibleEvent renamed(view, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        });
    }
    // The selection is told by the cells as it changes: Qt tells of a cell no longer selected only
    // where its day can be chosen, and a cell whose day on the page turned to cannot be had stayed
    // selected to a screen reader.
    if (QItemSelectionModel* selection = view->selectionModel()) {
        QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, [view] {
            if (!QAccessible::isActive())
                return;
            if (auto* grid = dynamic_cast<AccessibleDayGrid*>(QAccessible::queryAccessibleInterface(view)))
                grid->tellChanges();
        });
    }
}

bool AccessibleDayGrid::isDayGrid(const QObject* view)
{
    return qobject_cast<const QAbstractItemView*>(view) && calendarOf(view);
}

QAbstractItemView* AccessibleDayGrid::view() const
{
    return static_cast<QAbstractItemView*>(widget());
}

int AccessibleDayGrid::childCount() const
{
    const QAbstractItemModel* model = view()->model();
    return model ? (model->rowCount() + 1) * (model->columnCount() + 1) : 0;
}

QAccessibleInterface* AccessibleDayGrid::cellOfGrid(int row, int column) const
{
    return m_cells.of({ row, column }, [&] { return new DayCell(view(), row, column); });
}

QAccessibleInterface* AccessibleDayGrid::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const int columns = view()->model()->columnCount() + 1;
    return cellOfGrid(index / columns - 1, index % columns - 1);
}

int AccessibleDayGrid::indexOfChild(const QAccessibleInterface* child) const
{
    const std::optional<std::pair<int, int>> place = m_cells.keyOf(child);
    const QAbstractItemModel* model = view()->model();
    if (!place || !model || place->first >= model->rowCount() || place->second >= model->columnCount())
        return -1;
    return tablePlace(view(), place->first, place->second);
}

void AccessibleDayGrid::modelChange(QAccessibleTableModelChangeEvent*)
{
    tellChanges();
}

void AccessibleDayGrid::tellChanges()
{
    m_cells.forEach([](QAccessibleInterface* cell) { static_cast<DayCell*>(cell)->tellChanges(); });
}

QAccessibleInterface* AccessibleDayGrid::childAt(int x, int y) const
{
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? cellOfGrid(at.row(), at.column()) : nullptr;
}

QAccessibleInterface* AccessibleDayGrid::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return cellOfGrid(current.row(), current.column());
}

void* AccessibleDayGrid::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleDayGrid::text(QAccessible::Text t) const
{
    const QCalendarWidget* calendar = calendarOf(view());
    if (t != QAccessible::Name || !view()->accessibleName().isEmpty() || !calendar)
        return QAccessibleWidget::text(t);
    return calendar->locale().standaloneMonthName(calendar->monthShown(), QLocale::LongFormat) + u' '
        + QString::number(calendar->yearShown());
}

int AccessibleDayGrid::rowCount() const
{
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount() - firstDayRow(calendarOf(view())) : 0;
}

int AccessibleDayGrid::columnCount() const
{
    const QAbstractItemModel* model = view()->model();
    return model ? model->columnCount() - firstDayColumn(calendarOf(view())) : 0;
}

QAccessibleInterface* AccessibleDayGrid::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    const QCalendarWidget* calendar = calendarOf(view());
    return cellOfGrid(row + firstDayRow(calendar), column + firstDayColumn(calendar));
}

QString AccessibleDayGrid::columnDescription(int column) const
{
    return column >= 0 && column < columnCount() ? weekdayName(calendarOf(view()), column) : QString();
}

QList<QAccessibleInterface*> AccessibleDayGrid::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    const QItemSelectionModel* selection = view()->selectionModel();
    for (const QModelIndex& index : selection ? selection->selectedIndexes() : QModelIndexList()) {
        if (QAccessibleInterface* cell = cellOfGrid(index.row(), index.column()))
            cells.append(cell);
    }
    return cells;
}

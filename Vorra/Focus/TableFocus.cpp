/*
 * Turns key presses on a widget that paints its own tables into moves between tables, rows and
 * columns, and reports the cell reached to assistive technology. The event filter works out a
 * target from the current place, moveTo checks it against the sizes the widget reports at that
 * moment and stores it, and announce then raises the focus event. The stored place is not adjusted
 * when the tables change; the getters clamp it on reading, so each key starts from a place that
 * exists now.
 */
#include "TableFocus.h"

#include "Accessibility/BusEvents.h"
#include "Accessibility/PaintedTables.h"
#include "FocusMark.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QWidget>

TableFocus::TableFocus(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->setFocusPolicy(Qt::TabFocus);
    new FocusMark(widget);
    widget->installEventFilter(this);
}

TableFocus* TableFocus::of(const QWidget* widget)
{
    // The constructor makes the TableFocus a child of its widget, so looking at direct children
    // finds it without picking up one that belongs to a nested widget.
    return widget ? widget->findChild<TableFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QList<std::pair<int, int>> TableFocus::shape() const
{
    QList<std::pair<int, int>> sizes;
    // A widget that is not a PaintedTables gives an empty list, which makes table() -1 and leaves
    // its keys alone.
    if (const auto* painted = dynamic_cast<const PaintedTables*>(m_widget)) {
        for (const PaintedTables::Table& table : painted->accessibleTables())
            sizes.append({ int(table.rows.size()), int(table.columns.size()) });
    }
    return sizes;
}

int TableFocus::table() const
{
    const qsizetype tables = shape().size();
    // If m_table is 2 and only two tables are left, this gives 1.
    return tables == 0 ? -1 : std::clamp(m_table, 0, int(tables) - 1);
}

int TableFocus::row() const
{
    const int at = table();
    // The inner max keeps the upper bound at 0 for a table without rows, since std::clamp needs a
    // lower bound no greater than the upper one.
    return at < 0 ? -1 : std::clamp(m_row, 0, std::max(0, shape().at(at).first - 1));
}

int TableFocus::column() const
{
    const int at = table();
    return at < 0 ? -1 : std::clamp(m_column, 0, std::max(0, shape().at(at).second - 1));
}

bool TableFocus::moveTo(int table, int row, int column)
{
    const QList<std::pair<int, int>> sizes = shape();
    if (table < 0 || table >= sizes.size())
        return false;
    const auto [rows, columns] = sizes.at(table);
    // A table without rows or columns still accepts place 0, so Tab can stop on it.
    if (row < 0 || row >= std::max(rows, 1) || column < 0 || column >= std::max(columns, 1))
        return false;
    m_table = table;
    m_row = row;
    m_column = column;
    announce();
    return true;
}

void TableFocus::announce()
{
    if (!QAccessible::isActive() || !m_widget->hasFocus() || table() < 0)
        return;
    QAccessibleInterface* tables = QAccessible::queryAccessibleInterface(m_widget);
    QAccessibleInterface* table = tables ? tables->child(this->table()) : nullptr;
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(row(), column()) : nullptr;
    // When no cell is found, the table itself is reported as having the focus.
    QAccessibleInterface* target = cell ? cell : table;
    if (!target)
        return;
    QAccessibleEvent focus(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    if (cell)
        BusEvents::activeDescendantChanged(table, cell);
}

bool TableFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Coming back with Shift+Tab lands on the last table.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // With no tables, Shift+Tab stores -1 here; table() clamps that to 0 once there are
            // some.
            m_table = reason == Qt::TabFocusReason ? 0 : int(shape().size()) - 1;
            m_row = 0;
            m_column = 0;
        }
        // Said after the widget's own focus event.
        QMetaObject::invokeMethod(this, &TableFocus::announce, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrows on the numeric keypad carry KeypadModifier; masking it lets them count as plain keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const int at = table();
    if (at < 0)
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!plain && !(modifiers == Qt::ShiftModifier && key->key() == Qt::Key_Backtab))
            return false;
        // Past the last table the keyboard leaves the widget as usual.
        const int next = at + (key->key() == Qt::Key_Tab ? 1 : -1);
        // moveTo refuses -1 and the count of tables, and the false then lets the key go on. With
        // two tables, Tab on table 1 asks for 2 and leaves the widget.
        return moveTo(next, 0, 0);
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain)
            moveTo(at, row() + (key->key() == Qt::Key_Down ? 1 : -1), column());
        // A plain arrow is consumed even when moveTo refuses it at an edge, so it does nothing
        // else there.
        return plain;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (plain)
            moveTo(at, row(), column() + (key->key() == Qt::Key_Right ? 1 : -1));
        return plain;
    case Qt::Key_Home:
        if (plain)
            moveTo(at, row(), 0);
        return plain;
    case Qt::Key_End:
        if (plain)
            moveTo(at, row(), std::max(0, shape().at(at).second - 1));
        return plain;
    default:
        return false;
    }
}

/*
 * Turns tables that a widget only paints into a tree of interfaces: the widget's group, its
 * tables, their headers and cells. Tables and cells keep no text, only the widget and their
 * indexes, and read the widget's current tables again on each question. Going down, each level
 * makes its children through a keyed store; going up, a cell or table asks for the widget's
 * interface and finds its way from there. The focus comes from the widget's TablePlace and counts
 * only while the widget has the keyboard.
 */
#include "AccessibleTables.h"

#include "Accessible.h"
#include "AccessibleCellTable.h"
#include "KeyboardPlaces.h"
#include "PaintedTables.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

// Every read of a table goes through here. A widget that is null or paints no tables, and an index
// that no longer exists, all give nullopt, so callers need only one test. The result is a copy,
// which stays good if the widget changes its tables afterwards.
std::optional<PaintedTables::Table> tableOf(const QWidget* widget, int index)
{
    const auto* painted = dynamic_cast<const PaintedTables*>(widget);
    if (!painted)
        return std::nullopt;
    const QList<PaintedTables::Table> tables = painted->accessibleTables();
    if (index < 0 || index >= tables.size())
        return std::nullopt;
    return tables.at(index);
}

// The state of a painted table or cell: read-only, hidden with the widget that draws it.
QAccessible::State readOnlyState(const QWidget* widget, bool valid)
{
    QAccessible::State state;
    state.invalid = !valid;
    state.readOnly = true;
    state.invisible = !widget || !widget->isVisible();
    return state;
}

// Tables and cells both answer with the whole widget's rectangle in screen coordinates, or an
// empty one once the widget is gone.
QRect globalRect(const QWidget* widget)
{
    return widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
}

class Table;

// A column header (row -1) or a cell of a painted table.
class Cell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    Cell(QWidget* widget, int table, int row, int column)
        : m_widget(widget)
        , m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    // Checked against the tables as they are now: a cell of row 4 turns invalid when the rows
    // shrink from 5 to 3. A header's row of -1 passes the row test, so only its column counts.
    bool isValid() const override
    {
        const auto table = tableOf(m_widget, m_table);
        return table && m_column < table->columns.size() && m_row < table->rows.size();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // A cell stands for a position, not for a row's content: when rows move, the same cell reads
    // the text now at its place. A row with fewer entries than there are columns gives an empty
    // name for the missing ones.
    QString text(QAccessible::Text t) const override
    {
        const auto table = tableOf(m_widget, m_table);
        if (t != QAccessible::Name || !table || m_column >= table->columns.size())
            return {};
        if (m_row < 0)
            return table->columns.at(m_column);
        return m_row < table->rows.size() ? table->rows.at(m_row).value(m_column) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return globalRect(m_widget); }
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state = readOnlyState(m_widget, isValid());
        // A header is left out of the focus altogether. A cell is focusable when the widget keeps
        // a TablePlace, and focused only when that place matches its table, row and column.
        if (const TablePlace* focus = m_row >= 0 ? TablePlace::of(m_widget) : nullptr) {
            state.focusable = true;
            state.focused = m_widget->hasFocus() && focus->table() == m_table && focus->row() == m_row
                && focus->column() == m_column;
        }
        return state;
    }
    // The caller gets a bare void pointer, so the cast to the exact base must happen here: with
    // two base classes, that base lies at another address than the object. Headers do not offer
    // the cell interface, as they belong to no data row.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && m_row >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                     : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Becomes null when the widget is destroyed, which an interface still held by a client may
    // outlive.
    QPointer<QWidget> m_widget;
    int m_table;
    int m_row;
    int m_column;
};

// One table of a painted widget: its column headers, then its cells row by row.
class Table : public QAccessibleInterface, public AccessibleCellTable {
public:
    Table(QWidget* widget, int table)
        : m_widget(widget)
        , m_table(table)
    {
    }

    bool isValid() const override { return tableOf(m_widget, m_table).has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override
    {
        const TablePlace* focus = TablePlace::of(m_widget);
        if (!focus || !m_widget->hasFocus() || focus->table() != m_table)
            return nullptr;
        return cell(focus->row(), focus->column());
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    // The headers count as one more row: 3 columns and 2 rows make (2 + 1) * 3 = 9 children.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || index >= childCount() || columns == 0)
            return nullptr;
        // Child 0 is the first header. With 3 columns, child 4 is row 4 / 3 - 1 = 0, column 4 % 3
        // = 1. Without columns the count is 0, so the check above has returned before this
        // division.
        return cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::optional<std::pair<int, int>> cell = m_cells.keyOf(child);
        // The reverse of child(): with 3 columns, row 0 and column 1 give (0 + 1) * 3 + 1 = 4. An
        // interface that is not among this table's cells gives -1.
        return cell ? (cell->first + 1) * columnCount() + cell->second : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        const auto table = tableOf(m_widget, m_table);
        return t == QAccessible::Name && table ? table->caption : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return globalRect(m_widget); }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state = readOnlyState(m_widget, isValid());
        if (const TablePlace* focus = TablePlace::of(m_widget)) {
            state.focusable = true;
            // The table counts as focused along with the cell the keyboard is on, which
            // focusChild() hands out.
            state.focused = m_widget->hasFocus() && focus->table() == m_table;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    // Takes row -1 for a header, unlike cellAt(), which clients of the table interface use and
    // which knows data rows only. The range is checked first, so no cell is made for a place that
    // does not exist now.
    QAccessibleInterface* cell(int row, int column) const
    {
        if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return m_cells.of({ row, column }, [&] { return new Cell(m_widget, m_table, row, column); });
    }

    QAccessibleInterface* cellAt(int row, int column) const override { return row < 0 ? nullptr : cell(row, column); }
    int columnCount() const override
    {
        const auto table = tableOf(m_widget, m_table);
        return table ? int(table->columns.size()) : 0;
    }
    int rowCount() const override
    {
        const auto table = tableOf(m_widget, m_table);
        return table ? int(table->rows.size()) : 0;
    }
    QString columnDescription(int column) const override
    {
        const auto table = tableOf(m_widget, m_table);
        return table ? table->columns.value(column) : QString();
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }

private:
    QPointer<QWidget> m_widget;
    int m_table;
    mutable AccessibleChildren<std::pair<int, int>> m_cells;
};

// Relies on the widget's interface listing its tables before its other children, so that a table's
// index is also its child index.
QAccessibleInterface* Cell::parent() const
{
    QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(m_widget.data());
    return widget ? widget->child(m_table) : nullptr;
}

// Defined after Table, whose cell() it needs. The list is empty when the table or the column is
// gone.
QList<QAccessibleInterface*> Cell::columnHeaderCells() const
{
    auto* table = dynamic_cast<Table*>(parent());
    QAccessibleInterface* header = table ? table->cell(-1, m_column) : nullptr;
    return header ? QList<QAccessibleInterface*> { header } : QList<QAccessibleInterface*> {};
}

} // namespace

AccessiblePaintedTables::AccessiblePaintedTables(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Grouping)
{
}

// A role set explicitly on the widget wins over the grouping.
QAccessible::Role AccessiblePaintedTables::role() const
{
    return Accessible::explicitRole(widget()).value_or(QAccessible::Grouping);
}

QAccessible::State AccessiblePaintedTables::state() const
{
    // The focus is on a table's cell, not on what holds the tables.
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    state.focusable = false;
    return state;
}

// Goes straight to the focused cell: the place picks the table, and the table picks the cell.
QAccessibleInterface* AccessiblePaintedTables::focusChild() const
{
    const TablePlace* focus = TablePlace::of(widget());
    QAccessibleInterface* table = focus && widget()->hasFocus() ? child(focus->table()) : nullptr;
    return table ? table->focusChild() : nullptr;
}

int AccessiblePaintedTables::tableCount() const
{
    const auto* painted = dynamic_cast<const PaintedTables*>(widget());
    return painted ? int(painted->accessibleTables().size()) : 0;
}

int AccessiblePaintedTables::childCount() const
{
    return tableCount() + QAccessibleWidget::childCount();
}

// Tables come first, then the widget's own children: with 2 tables, index 3 is own child 1. A
// negative index is below any table count, so it reaches the second check and gives null.
QAccessibleInterface* AccessiblePaintedTables::child(int index) const
{
    const int tables = tableCount();
    if (index >= tables)
        return QAccessibleWidget::child(index - tables);
    if (index < 0)
        return nullptr;
    return m_tables.of(index, [&] { return new Table(widget(), index); });
}

int AccessiblePaintedTables::indexOfChild(const QAccessibleInterface* child) const
{
    if (const std::optional<int> table = m_tables.keyOf(child))
        return *table;
    const int own = QAccessibleWidget::indexOfChild(child);
    // A miss must stay -1: with 2 tables, adding the offset to it would give 1, the index of the
    // second table.
    return own < 0 ? -1 : tableCount() + own;
}

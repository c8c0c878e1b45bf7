#pragma once

#include "AccessibleCellTable.h"
#include "AccessibleChildren.h"

#include <QAccessibleWidget>
#include <QPointer>

class QAbstractItemView;
class QComboBox;

// A combo box as assistive technology meets it. It is named by its label (Qt names a combo box by
// the text it shows on Linux) and reads the text it shows through the text interface. Its list of
// choices is its one child, there whether or not the pop-up shows. Its action opens the pop-up as a
// click does, taking the focus, or closes it, after the request is answered.
class AccessibleComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleComboBox(QComboBox* combo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

    // The text shown, read-only.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QComboBox* combo() const;
};

// The list of a combo box's choices, inside its pop-up, named like the combo box. Each choice is an
// item whose press chooses
// it; choosing a row through the table's row selection does the same. A choice is made as a click
// on its row makes it: the combo box shows it, reports it (activated) and the pop-up closes.
class AccessibleComboList : public QAccessibleWidget, public AccessibleCellTable {
public:
    AccessibleComboList(QAbstractItemView* view, QComboBox* combo);

    // The combo box whose pop-up list a view is, or none.
    static QComboBox* comboOf(const QAbstractItemView* view);
    // Chooses a row of a combo box as a click on it does, after the request is answered.
    static void choose(QComboBox* combo, int row);
    // Says the row the pop-up opened on (Qt says it before the list itself takes the focus).
    static void announceOpened(QComboBox* combo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QString columnDescription(int) const override { return {}; }
    int selectedCellCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedRows() const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;

private:
    QAbstractItemView* view() const;

    QPointer<QComboBox> m_combo;
    mutable AccessibleChildren<int> m_items;
};

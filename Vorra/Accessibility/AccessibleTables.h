#pragma once

#include "AccessibleChildren.h"

#include <QAccessibleWidget>

// A widget that paints tables (PaintedTables), as assistive technology reads it: a group whose
// children are tables, each with its column headers and its cells, read from the widget as they
// are asked for.
class AccessiblePaintedTables : public QAccessibleWidget {
public:
    explicit AccessiblePaintedTables(QWidget* widget);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    int tableCount() const;

    mutable AccessibleChildren<int> m_tables;
};

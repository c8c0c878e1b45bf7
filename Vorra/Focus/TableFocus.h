#pragma once

#include "Accessibility/KeyboardPlaces.h"

#include <QObject>

class QWidget;

// Where the keyboard is in a widget that paints tables (PaintedTables): each table is one stop of
// the Tab key (Tab and Shift+Tab go from table to table, and past the last one leave the widget),
// and inside a table the arrows go from cell to cell, Home and End to the first and last cell of
// the row. The widget wears the keyboard's mark; assistive technology is told each move, as the
// cell that has the focus.
class TableFocus : public QObject, public TablePlace {
    Q_OBJECT
public:
    explicit TableFocus(QWidget* widget);

    // The keyboard's place in a widget, when it has one.
    static TableFocus* of(const QWidget* widget);

    int table() const override;
    int row() const override;
    int column() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tables' sizes as they are now: rows and columns of each.
    QList<std::pair<int, int>> shape() const;
    // Moves within the table; false when the move leaves it.
    bool moveTo(int table, int row, int column);
    void announce();

    QWidget* m_widget;
    int m_table = 0;
    int m_row = 0;
    int m_column = 0;
};

#pragma once

class QAbstractItemView;
class QObject;
class QWidget;

// Where the keyboard is in a widget that keeps its own place among what it paints, as assistive
// technology reads it: kept by a child of the widget (made with it), and told as the focus of the
// row, button or cell it is on.

// In a list whose rows have buttons drawn in them (RowActions).
class RowPlace {
public:
    virtual ~RowPlace() = default;

    // The keyboard's place in a view, when the view keeps one.
    static const RowPlace* of(const QAbstractItemView* view);

    // The current row (-1 when no row has anything to press) and stop in it (-1: the row itself,
    // else the index of a button).
    virtual int row() const = 0;
    virtual int part() const = 0;
};

// In a widget that paints tables (PaintedTables): each table a stop, a cell in it the place.
class TablePlace {
public:
    virtual ~TablePlace() = default;

    // The keyboard's place in a widget, when it keeps one.
    static const TablePlace* of(const QWidget* widget);

    // The table (-1 when there is none) and the row and column of the cell in it.
    virtual int table() const = 0;
    virtual int row() const = 0;
    virtual int column() const = 0;
};

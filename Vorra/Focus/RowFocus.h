#pragma once

#include "Accessibility/KeyboardPlaces.h"

#include <QObject>

#include <utility>

class QAbstractItemView;
class QPainter;
class QWidget;

// Where the keyboard is in a list whose rows have buttons drawn in them (RowActions): on a row, or
// on one of its buttons. A row is a stop of its own, read with what it shows, before its buttons.
// While the list has the focus, Up and Down go from row to row (past rows with nothing to press),
// Left and Right, Tab and Shift+Tab from stop to stop within the row (Tab past the last one leaves
// the list), Page Up and Page Down a screenful, Home and End to the first and last row, and Space
// or Return does what a click there does, once a press (PointerPress, PressKeys). The list draws the mark with paint(),
// for focus the keys brought (ListFocusMark); assistive technology is told each move.
class RowFocus : public QObject, public RowPlace {
    Q_OBJECT
public:
    explicit RowFocus(QAbstractItemView* view);

    // The keyboard's place in a view, when the view has one.
    static RowFocus* of(const QAbstractItemView* view);

    int row() const override;
    int part() const override;
    void setCurrent(int row, int part);
    // Takes the keyboard off a row's button onto the row itself, where a list entered afresh
    // starts, so that Space or Return pressed next presses nothing in the row. Said at once while
    // the list has the focus, else with the focus as it comes.
    void toRow();
    // The same for the keyboard's place in `widget`, when it is such a list.
    static void toRowOf(QWidget* widget);

    // The mark round the current stop, in the viewport's coordinates, while the list has focus the
    // keys brought.
    void paint(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stops of a row in order: -1, the row itself, when it can be pressed or has buttons, then
    // its buttons.
    QList<int> stops(int row) const;
    int rowCount() const;
    bool stepRow(int from, int delta);
    // Page Down (+1) or Page Up (-1): a screenful of rows on.
    bool stepPage(int direction);
    bool stepPart(int delta);
    void activate();
    void moved();

    QAbstractItemView* m_view;
    int m_row = 0;
    int m_part = -1;
    bool m_entering = false;
    std::pair<int, int> m_pressedAt { -1, -1 }; // the row and stop a press key last went down on
};

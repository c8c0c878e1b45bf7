#pragma once

#include <QList>
#include <QMargins>
#include <QModelIndex>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QMenu;

// The rows of a list drawn by a delegate as the keyboard and assistive technology reach them: what
// a row reads as, whether it is the chosen one, what a click on the row does, and the buttons drawn
// in it with what pressing each does. Implemented by the list view or by its delegate; rows are the
// model's rows under the view's root, in the first column.
class RowActions {
public:
    struct Button {
        QString name;
        QRect rect; // in the viewport
        bool opensMenu = false;
        QMargins reach = {}; // how far past its rect a press still lands on it (a small symbol's)
    };

    virtual ~RowActions() = default;

    // What the row reads as: by default the model's accessible text, else its display text.
    virtual QString rowName(const QModelIndex& index) const;
    virtual bool isRowSelected(const QModelIndex& index) const;
    // The chosen row of a view, or -1: by default the first row that is selected.
    virtual int chosenRow(const QAbstractItemView* view) const;
    // Whether a click on the row itself does something (chooses it, opens what it shows).
    virtual bool isRowPressable(const QModelIndex& index) const;
    virtual void pressRow(const QModelIndex& index);
    // The buttons drawn in the row that lies at `rowRect` in the viewport, in reading order.
    virtual QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const;
    virtual void pressButton(const QModelIndex& index, int button);
    // The menu a button of the row opened, while it is open.
    virtual QMenu* openMenu(const QModelIndex& index, int button) const;
    // Where the keyboard's mark goes round the row at `rowRect` (the card inside the row's gaps); by
    // default the row less the room the mark takes.
    virtual QRect focusRect(const QModelIndex& index, const QRect& rowRect) const;

    // The actions of a view's rows: the view's own, else its delegate's, else the plain ones (rows
    // named by the model, nothing to press).
    static RowActions* of(const QAbstractItemView* view);
};

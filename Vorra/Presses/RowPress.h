#pragma once

#include "PointerPress.h"

#include <QPersistentModelIndex>

class QAbstractItemView;

// The pointer on the rows of a painted list (RowActions), one meaning for every such list: a press
// on a row chooses it at once, as lists do (choosing shows a record; it changes no books and opens
// nothing), and gives the list the keyboard when a click may; a button drawn in a row acts as Press
// says, when the left button is let go over it where the press began, and is drawn pressed while
// the pointer holds it. Made as a child of the view, it takes the viewport's mouse events on rows
// before the view does.
class RowPress : public Press::Target {
    Q_OBJECT
public:
    explicit RowPress(QAbstractItemView* view);

    static RowPress* of(const QAbstractItemView* view);

    // Whether the button of the row is drawn pressed in the view (the widget a delegate paints in).
    static bool isDown(const QWidget* view, const QModelIndex& index, int button);

    bool actsAt(QPoint at) const override;

    // What the view hears as a press on one of its rows goes down: the press is taken here, before
    // the view sees it, and is a click in the list all the same (one that takes the keyboard's mark
    // off the row).
    static QEvent::Type clickEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Spot {
        QPersistentModelIndex row;
        int button = -1;
        bool operator==(const Spot&) const = default;
    };
    // The row's button under a point of the viewport, if any.
    std::optional<Spot> spotAt(const QModelIndex& index, QPoint at) const;
    bool mouse(QMouseEvent* event);
    void repaint(const QPersistentModelIndex& row) const;

    QAbstractItemView* m_view;
    // Its viewport, known without asking the view, which may be part way through going (its
    // viewport's last events come while the view is destroyed).
    QWidget* m_viewport;
    Press::Pointer<Spot> m_pointer;
    QPersistentModelIndex m_held; // the row whose button is held, drawn again as the look changes
};

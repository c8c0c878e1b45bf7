#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

// The press of the left button now held, for the menus: the item and menu it went down on, or whether
// it went down outside every menu, and the menus that opened since. Let go over the item it went down
// on, or over an item of a menu that opened while a press from outside every menu is held, it chooses
// that item: a menu is used in one gesture. One pointer, so one press.
struct MenuPress {
    QPointer<const QMenu> menu;
    QPointer<const QAction> item;
    bool outside = false;
    QList<QPointer<const QMenu>> opened;

    // The left button went down on the widget at the point (in its coordinates).
    static MenuPress on(const QWidget* widget, QPoint at);
    // The menu has just opened: while the left button is held from a press outside every menu, a
    // release over one of its items chooses it.
    void menuOpened(const QMenu* shown);
    // Whether letting go over `choice` of `over` chooses it, as the press says.
    bool chooses(const QMenu* over, const QAction* choice) const;
};

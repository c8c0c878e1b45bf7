#include "ClickGuard.h"

#include "Theme/Press.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

ClickGuard::ClickGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ClickGuard::~ClickGuard()
{
    qApp->removeEventFilter(this);
}

bool ClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The release that ends a double-click finds the button not pressed, and presses nothing.
        if (qobject_cast<QAbstractButton*>(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && Press::begins(static_cast<QMouseEvent*>(event)))
            Press::pointerWentDown(widget, static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow())
            Press::menuOpened(menu);
        return false;
    case QEvent::MouseButtonRelease: {
        // Judged where it lands, not as the window system first hands it to the window.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!watched->isWidgetType() || mouse->button() != Qt::LeftButton)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* item = menu ? menu->actionAt(mouse->position().toPoint()) : nullptr;
        const bool chooses = Press::choosesItem(menu, item);
        Press::pointerLetGo();
        if (!menu || chooses || !item || item->menu())
            return false;
        // Let go over an item the press did not go down on: the menu stays open, nothing chosen.
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

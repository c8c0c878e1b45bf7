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
        if (auto* menu = qobject_cast<QMenu*>(watched); static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Press::menuPressed(
                menu, menu ? menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()) : nullptr);
        return false;
    case QEvent::MouseButtonRelease: {
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!menu || mouse->button() != Qt::LeftButton)
            return false;
        QAction* item = menu->actionAt(mouse->position().toPoint());
        const bool chooses = Press::choosesItem(menu, item);
        Press::menuPressed(nullptr, nullptr);
        if (chooses || !item || item->menu())
            return false;
        // Let go over an item the press did not go down on: the menu stays open, nothing chosen.
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

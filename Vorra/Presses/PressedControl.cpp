#include "PressedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace Press {

QAbstractButton* buttonOf(QWidget* widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->isCheckable() ? nullptr : button;
    }
    return nullptr;
}

QWidget* openerOf(const QMenu* menu)
{
    const QMenu* first = menu;
    while (const auto* above = qobject_cast<const QMenu*>(first->parentWidget()))
        first = above;
    const QWidget* windows[]
        = { first->parentWidget() ? first->parentWidget()->window() : nullptr, QApplication::activeWindow() };
    for (const QWidget* window : windows) {
        for (QAbstractButton* button : window ? window->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
            const auto* tool = qobject_cast<const QToolButton*>(button);
            const auto* push = qobject_cast<const QPushButton*>(button);
            if ((tool && tool->menu() == first) || (push && push->menu() == first))
                return button;
        }
    }
    return first->parentWidget();
}

bool isDialog(const QWidget* widget)
{
    return widget && qobject_cast<const QDialog*>(widget->window());
}

} // namespace Press

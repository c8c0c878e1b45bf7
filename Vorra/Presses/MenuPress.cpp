/*
 * Remembers what a press went down on and judges its release against that.
 */
#include "MenuPress.h"

#include <QMenu>

MenuPress MenuPress::on(const QWidget* widget, QPoint at)
{
    const auto* pressed = qobject_cast<const QMenu*>(widget);
    return { pressed, pressed ? pressed->actionAt(at) : nullptr, !pressed, {} };
}

void MenuPress::menuOpened(const QMenu* shown)
{
    if (outside && !opened.contains(shown))
        opened.append(shown);
}

bool MenuPress::chooses(const QMenu* over, const QAction* choice) const
{
    // Without this, two nulls would match a press from outside, whose menu and item are null too.
    if (!over || !choice)
        return false;
    return (menu == over && item == choice) || opened.contains(over);
}

/*
 * Colours single menu items through a dynamic property on their action: setDestructive sets it,
 * and initStyleOption reads it whenever an item's style option is filled.
 */
#include "ActionsMenu.h"

#include "Theme/Theme.h"

#include <QAction>
#include <QStyleOptionMenuItem>

ActionsMenu::ActionsMenu(QWidget* parent)
    : QMenu(parent)
{
}

void ActionsMenu::setDestructive(QAction* action)
{
    action->setProperty("destructive", true);
}

void ActionsMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (action && action->property("destructive").toBool()) {
        const QColor brick = Theme::color(Theme::brick, this);
        // Styles differ in the palette role they draw menu text with, so all three are set.
        option->palette.setColor(QPalette::Text, brick);
        option->palette.setColor(QPalette::ButtonText, brick);
        option->palette.setColor(QPalette::WindowText, brick);
    }
}

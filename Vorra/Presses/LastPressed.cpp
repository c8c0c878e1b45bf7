#include "LastPressed.h"

#include "PressedControl.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

// What the last press was on: a control, or a menu whose item it chose.
QPointer<QObject> s_lastPressed;

} // namespace

namespace LastPressed {

void note(QObject* pressed)
{
    if (auto* item = qobject_cast<QAction*>(pressed)) {
        pressed = nullptr;
        for (QObject* holder : item->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->isVisible())
                pressed = menu;
        }
    }
    s_lastPressed = pressed;
}

QWidget* control()
{
    if (const auto* menu = qobject_cast<const QMenu*>(s_lastPressed.data()))
        return Press::openerOf(menu);
    return qobject_cast<QWidget*>(s_lastPressed.data());
}

} // namespace LastPressed

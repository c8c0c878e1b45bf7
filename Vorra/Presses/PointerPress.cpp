/*
 * Finds what a pointer press would act on: a button first, else a spot claimed by a Target on the
 * way up to the window.
 */
#include "PointerPress.h"

#include "PressedControl.h"

#include <QAbstractButton>
#include <QMenu>

namespace Press {

bool begins(const QMouseEvent* event)
{
    return event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton;
}

bool actsAt(const QWidget* widget, QPoint at)
{
    for (const QWidget* pressed = widget; pressed; pressed = pressed->isWindow() ? nullptr : pressed->parentWidget()) {
        // Targets judge in their own parent's coordinates: (5, 5) in a child placed at (10, 20) is
        // (15, 25) to its parent's targets.
        const QPoint there = widget->mapTo(pressed, at);
        for (const Target* target : pressed->findChildren<const Target*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (target->actsAt(there))
                return true;
        }
    }
    return false;
}

QWidget* actingAt(QWidget* widget, QPoint at)
{
    // A menu's items are no buttons; what its own press chooses is the menu's to say.
    if (QAbstractButton* button = qobject_cast<QMenu*>(widget) ? nullptr : buttonOf(widget))
        return button;
    return actsAt(widget, at) ? widget : nullptr;
}

PressComing::PressComing(bool acts)
    : QEvent(eventType())
    , m_acts(acts)
{
}

QEvent::Type PressComing::eventType()
{
    // Registered once, on the first call; a new number each time would keep receivers from
    // recognising the event.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace Press

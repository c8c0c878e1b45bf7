#include "PaneFocus.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
QPointer<QWidget>& pendingTarget()
{
    static QPointer<QWidget> target;
    return target;
}
} // namespace

PaneFocus::PaneFocus(std::initializer_list<const QWidget*> old)
{
    for (const QWidget* widget : old) {
        if (!widget)
            continue;
        // The window's own record, which holds also while another window is active.
        const QWidget* focus = widget->window()->focusWidget();
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            m_held = true;
    }
}

void PaneFocus::handTo(QWidget* target) const
{
    if (m_held)
        give(target);
}

void PaneFocus::give(QWidget* target)
{
    if (!target)
        return;
    // A screen made for the record shows only once it is in place: the focus follows then.
    if (!target->isVisible()) {
        pendingTarget() = target;
        QTimer::singleShot(0, target, [target] {
            if (pendingTarget() == target)
                pendingTarget() = nullptr;
            if (target->isVisible())
                give(target);
        });
        return;
    }
    if (pendingTarget() == target)
        pendingTarget() = nullptr;
    // A button shows its focus ring only for focus that came from the keyboard, as this does; a
    // box takes the focus without selecting its text, so that the next key does not replace it.
    target->setFocus(qobject_cast<QAbstractButton*>(target) ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

QWidget* PaneFocus::pending()
{
    return pendingTarget();
}

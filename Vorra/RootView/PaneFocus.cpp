#include "PaneFocus.h"

#include <QWidget>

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
    if (m_held && target)
        target->setFocus(Qt::OtherFocusReason);
}

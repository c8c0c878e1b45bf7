#include "PaneFocus.h"

#include <QAbstractButton>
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
    if (!m_held || !target)
        return;
    // A button shows its focus ring only for focus that came from the keyboard, as this does; a
    // box takes the focus without selecting its text, so that the next key does not replace it.
    target->setFocus(qobject_cast<QAbstractButton*>(target) ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

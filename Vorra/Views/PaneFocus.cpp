#include "PaneFocus.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {
QPointer<QWidget>& pendingTarget()
{
    static QPointer<QWidget> target;
    return target;
}

// A record just made can land below the fold of a scrolled column (a project at the end of a long
// list): once laid out, each column that holds it scrolls it into view.
void bringIntoView(QWidget* target)
{
    QTimer::singleShot(0, target, [target] {
        for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up))
                area->ensureWidgetVisible(target);
        }
    });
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
        put(target, Selection::kept);
}

void PaneFocus::give(QWidget* target)
{
    put(target, Selection::whole);
}

void PaneFocus::put(QWidget* target, Selection selection)
{
    if (!target)
        return;
    // A screen made for the record shows only once it is in place: the focus follows then.
    if (!target->isVisible()) {
        pendingTarget() = target;
        QTimer::singleShot(0, target, [target, selection] {
            if (pendingTarget() == target)
                pendingTarget() = nullptr;
            if (target->isVisible())
                put(target, selection);
        });
        return;
    }
    if (pendingTarget() == target)
        pendingTarget() = nullptr;
    // A button shows its focus ring only for focus that came from the keyboard, as this does. A
    // box handed the focus keeps its text as it was; a new record's box selects its default text.
    target->setFocus(qobject_cast<QAbstractButton*>(target) ? Qt::TabFocusReason : Qt::OtherFocusReason);
    if (selection == Selection::kept)
        return;
    bringIntoView(target);
    QWidget* taker = target;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    if (auto* box = qobject_cast<QLineEdit*>(taker))
        box->selectAll();
}

QWidget* PaneFocus::pending()
{
    return pendingTarget();
}

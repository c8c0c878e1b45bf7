/*
 * Turns a delegate's mouse events into button clicks: a press remembers its row in m_pressed and a
 * release must match it, so the same object has to receive both events.
 */
#include "RowButtonPress.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

RowButtonPress::Outcome RowButtonPress::handle(
    QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index, const QRectF& button)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return Outcome::ignored;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onButton = mouse->button() == Qt::LeftButton && button.contains(mouse->position());
    // The pressed look shows while the button is held.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        view->viewport()->update(option.rect);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return onButton ? Outcome::taken : Outcome::ignored;
    }
    const bool clicked = onButton && m_pressed == index;
    // Each release handled here ends the press, even one off the button, so the comparison above
    // must come first.
    m_pressed = QPersistentModelIndex();
    return clicked ? Outcome::clicked : Outcome::ignored;
}

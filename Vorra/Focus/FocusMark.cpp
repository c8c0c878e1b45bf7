/*
 * Follows its target's focus and size through an event filter and lays a ring over it: a FocusIn
 * asks marks() whether to show, a FocusOut hides.
 */
#include "FocusMark.h"

#include "KeyboardFocus.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

FocusMark::FocusMark(QWidget* target, Shown shown)
    : QFocusFrame(target)
    , m_shown(shown)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    // The target is the parent given to the constructor, so the geometry set below is in the
    // target's own coordinates.
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool shows = marks(reason);
            // A passing reason leaves the flag as it was, so a window coming back finds the answer
            // from before it went.
            if (!KeyboardFocus::isPassing(reason))
                m_fromTheKeys = shows;
            if (!shows)
                break;
            setGeometry(parentWidget()->rect());
            show();
            // Children the target gained later would otherwise lie over the ring.
            raise();
            break;
        }
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

bool FocusMark::marks(Qt::FocusReason reason) const
{
    if (m_shown == Shown::unlessClicked)
        return reason != Qt::MouseFocusReason;
    return KeyboardFocus::isMarked(parentWidget(), reason, m_fromTheKeys);
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Shapes::strokeInside(painter, QRectF(rect()), Theme::Radius::control, Theme::color(Theme::coin, this), 2);
}

/*
 * Lays a ring over a target widget as its child: an event filter on the target shows, hides and
 * resizes it, and paintEvent strokes it.
 */
#include "FocusMark.h"

#include "Shapes.h"
#include "Theme.h"

#include <QFocusEvent>
#include <QPainter>

FocusMark::FocusMark(QWidget* target)
    : QFocusFrame(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Focus from a click leaves the ring as the last FocusOut left it, hidden.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                break;
            // The ring is a child of the target, so its geometry is the target's own rectangle,
            // starting at (0, 0).
            setGeometry(parentWidget()->rect());
            show();
            raise();
            break;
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

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Shapes::strokeInside(painter, QRectF(rect()), Theme::Radius::control, Theme::color(Theme::coin, this), 2);
}

#include "PullDown.h"

#include "Theme/FocusMark.h"
#include "Theme/Theme.h"

#include <QPainter>

namespace {
constexpr int kCaret = 10; // room for the small caret after the text
}

PullDown::PullDown(const QFont& font, QWidget* parent)
    : QToolButton(parent)
{
    setFont(font);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new FocusMark(this);
}

QSize PullDown::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(face()) + kCaret + 4, 22 };
}

void PullDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::color(Theme::wash, a));
        p.drawRoundedRect(QRectF(rect()), Theme::Radius::control, Theme::Radius::control);
    }
    p.setPen(Theme::color(isEnabled() ? Theme::ink : Theme::ink3, a));
    const QRectF text = QRectF(rect()).adjusted(2, 0, -kCaret - 2, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, face());
    // A small downward caret.
    const QPointF c(width() - kCaret / 2.0 - 2, height() / 2.0);
    QPen pen(Theme::color(Theme::ink3, a), 1.3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({ c + QPointF(-3, -1.5), c + QPointF(0, 1.5), c + QPointF(3, -1.5) }));
}

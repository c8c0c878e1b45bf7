/*
 * Sizes and paints a flat button from one measure, the width of face(), so a subclass changes what
 * is shown by overriding that method. sizeHint() adds up the parts from left to right, and
 * paintEvent() places them with the same padding. A face that does not come from the button's own
 * text needs updateGeometry() and update() when it changes.
 */
#include "PullDown.h"

#include "Focus/FocusMark.h"
#include "Theme/Chevron.h"
#include "Theme/Theme.h"

#include <QPainter>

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
    const int face = fontMetrics().horizontalAdvance(this->face());
    return { Chevron::platePadding + face + Chevron::gap + int(Chevron::width) + Chevron::platePadding, 22 };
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
    const int chevronLeft
        = Chevron::leftAfter(Chevron::platePadding + fontMetrics().horizontalAdvance(face()), width());
    // The text ends a gap before the chevron; std::max keeps its width from going below 0 on a
    // very narrow button.
    const QRect text(
        Chevron::platePadding, 0, std::max(0, chevronLeft - Chevron::gap - Chevron::platePadding), height());
    p.setPen(Theme::color(isEnabled() ? Theme::ink : Theme::ink3, a));
    // Cut only on a button squeezed narrower than it asked: the rounded advance can be a hair short.
    const bool squeezed = width() < sizeHint().width();
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        squeezed ? fontMetrics().elidedText(face(), Qt::ElideRight, text.width()) : face());
    Chevron::paint(p, QPointF(chevronLeft + Chevron::width / 2, height() / 2.0), Chevron::color(a, isEnabled()));
}

/*
 * Paints a two-state switch from the button's checked, focused and enabled states; the checking
 * itself is left to QAbstractButton.
 */
#include "SwitchButton.h"

#include "Theme/Shapes.h"
#include "Theme/Theme.h"

#include <QPainter>

SwitchButton::SwitchButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchButton::sizeHint() const
{
    return { 34, 20 };
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    // At the hinted 34 by 20 the track is 32 by 18 and the knob 14 across: it starts at x = 3 when
    // off and at 17 when on, 2 inside the track at either end. The pixel left free around the
    // track is for the focus ring.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    // On a dark window the rail colour would sink in: there the track takes the light accent.
    const bool dark = a == Theme::Appearance::dark;
    Shapes::fillRounded(p, track, radius, Theme::color(!on ? Theme::wash : dark ? Theme::tin : Theme::tinBody, a));
    if (!on)
        Shapes::strokeInside(p, track, radius, Theme::color(Theme::ruleStrong, a), 1);
    if (hasFocus())
        Shapes::strokeInside(p, QRectF(rect()), radius + 1, Theme::color(Theme::coin, a), 1.4);

    const qreal side = track.height() - 4;
    const qreal x = on ? track.right() - 2 - side : track.left() + 2;
    QColor knob = Theme::color(!on ? Theme::panel : dark ? Theme::paper : Theme::onTin, a);
    if (!isEnabled())
        knob.setAlphaF(0.6f);
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, track.top() + 2, side, side));
    if (!on) {
        p.setPen(QPen(Theme::color(Theme::ruleStrong, a), 1));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so the outline stays within the knob's edge.
        p.drawEllipse(QRectF(x + 0.5, track.top() + 2.5, side - 1, side - 1));
    }
}

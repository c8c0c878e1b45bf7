/*
 * Paints a checkable button as a track with a knob, and leaves the toggling to QAbstractButton.
 * The checked state picks the side of the knob and, with the window's appearance, the colours.
 */
#include "Switch.h"

#include "Theme/Shapes.h"
#include "Theme/Theme.h"

#include <QPainter>

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    // Set before anything is drawn, so that the track, the knob and their edges fade alike.
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    // On a dark window the rail colour would sink in: there the track takes the light accent.
    const bool dark = a == Theme::Appearance::dark;
    if (isChecked()) {
        Shapes::fillRounded(p, track, radius, Theme::color(dark ? Theme::tin : Theme::tinBody, a));
    } else {
        Shapes::fillRounded(p, track, radius, Theme::color(Theme::wash, a));
        Shapes::strokeInside(p, track, radius, Theme::color(Theme::ruleStrong, a), 1);
    }
    const qreal side = track.height() - 4;
    // At the size hint of 34 by 20 the track is 32 by 18 and the knob 14 across: its left edge is
    // at 3 while off and at 17 while on, 2 inside the track either way.
    const qreal x = isChecked() ? track.right() - 2 - side : track.left() + 2;
    const QRectF knob(x, track.top() + 2, side, side);
    const Theme::ColorName knobColor = !isChecked() ? Theme::panel : dark ? Theme::paper : Theme::onTin;
    Shapes::fillRounded(p, knob, side / 2, Theme::color(knobColor, a));
    if (!isChecked())
        Shapes::strokeInside(p, knob, side / 2, Theme::color(Theme::ruleStrong, a), 1);
    // Follows the widget's whole edge, one pixel outside the track.
    if (hasFocus())
        Shapes::strokeInside(p, QRectF(rect()), rect().height() / 2.0, Theme::color(Theme::coin, a), 1.5);
}

/*
 * Draws a faint full ring with a brighter arc of 100 degrees running round it; an endless
 * animation supplies the angle between show and hide, and a repaint is asked for only when the
 * angle reaches a new step.
 */
#include "Spinner.h"

#include <QPainter>
#include <QVariantAnimation>

Spinner::Spinner(int side, Theme::ColorName color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Twelve steps a turn are enough for a spinner this small.
        const int angle = value.toInt() / 30 * 30;
        // Integer division rounds down to a step: 47 gives 30, so a turn of 900 ms repaints about
        // every 75 ms and not on each tick.
        if (angle != m_angle) {
            m_angle = angle;
            update();
        }
    });
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 16 gets a pen of 2, and one under 12 keeps 1.5. The ring is inset by a whole pen,
    // so its stroke stays inside the widget.
    const qreal pen = std::max(1.5, width() / 8.0);
    const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor faint = Theme::color(m_color, this);
    faint.setAlphaF(faint.alphaF() * 0.25f);
    p.setPen(QPen(faint, pen));
    p.drawEllipse(ring);
    p.setPen(QPen(Theme::color(m_color, this), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 90 is the
    // top, and the minus signs make the arc turn and extend clockwise.
    p.drawArc(ring, (90 - m_angle) * 16, -100 * 16);
}

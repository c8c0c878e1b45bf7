/*
 * Draws twelve spokes turned by an angle that a timer moves on, asking for a repaint at each step.
 * The timer runs from the show event to the hide event, so a hidden indicator causes no repaints.
 */
#include "BusyIndicator.h"

#include <QPainter>
#include <QTimer>

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(18, 18);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A step is the gap between two spokes: twelve of them, 960 ms, make a turn, and 330 goes
        // back to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::WindowText);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    painter.rotate(m_angle);
    // Twelve spokes, fading round the circle.
    for (int spoke = 0; spoke < 12; ++spoke) {
        colour.setAlphaF(0.15 + 0.7 * spoke / 11.0);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -4), QPointF(0, -7.5));
        painter.rotate(30);
    }
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

/*
 * Two plain widgets that fill their whole rectangle with a theme colour, looked up at each paint.
 */
#include "Surfaces.h"

#include <QPainter>

Surface::Surface(Theme::ColorName color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(m_color, this));
}

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
{
    // Only the thickness is fixed; the length expands with the layout, so a vertical line is 1
    // wide and as tall as its space.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(Theme::rule, this));
}

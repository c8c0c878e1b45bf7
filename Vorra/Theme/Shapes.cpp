#include "Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Shapes {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    if (color.alpha() == 0 || width <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    const qreal half = width / 2;
    const qreal r = std::max<qreal>(0, radius - half);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), r, r);
    painter.restore();
}

void focusRing(QPainter& painter, const QRectF& around, qreal radius, const QColor& color)
{
    constexpr qreal kOutside = 3;
    strokeInside(painter, around.adjusted(-kOutside, -kOutside, kOutside, kOutside), radius + kOutside, color, 1.5);
}

void softShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, qreal blur, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    const int layers = std::max(1, int(std::ceil(blur)));
    // Each layer is the shape widened by a stroke; together they fade out over `blur` pixels and
    // add up to about the asked opacity under the shape's edge.
    QColor layer = color;
    layer.setAlphaF(float(color.alphaF() / layers));
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= layers; ++i) {
        painter.setPen(QPen(layer, 2.0 * blur * i / layers, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape);
    }
    painter.fillPath(shape, color);
    painter.restore();
}

} // namespace Shapes

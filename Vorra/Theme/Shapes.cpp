#include "Shapes.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool whole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// Whether the rectangle, the radius and the width fall on whole pixels of the painter's device,
// drawn under no more than a move and an even scale: its straight runs then cover whole pixels,
// which are filled plainly, and only the corners need smoothing. A large card drawn as one smooth
// shape costs many times more (each of its rows is a run of the smoothing rasteriser, handed out
// to threads), and the result is the same.
bool onWholePixels(const QPainter& painter, const QRectF& rect, qreal radius, qreal width)
{
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0)
        return false;
    const qreal scale = device.m11();
    const QRectF mapped = device.mapRect(rect);
    return whole(mapped.left()) && whole(mapped.top()) && whole(mapped.right()) && whole(mapped.bottom())
        && whole(radius * scale) && whole(width * scale) && radius > 0 && rect.width() > 2 * radius + 1
        && rect.height() > 2 * radius + 1;
}

// The quarter circles of the corners of a rounded rectangle, of the radius, whose edges are drawn
// through their middle `inset` inside the rectangle's: as pie slices (a fill), or as arcs (an
// outline).
QPainterPath corners(const QRectF& rect, qreal radius, qreal inset, bool slices)
{
    const qreal r = radius - inset;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    // Each corner's circle, with the angle its quarter starts at.
    const std::array<std::pair<QRectF, qreal>, 4> quarters { {
        { QRectF(inner.left(), inner.top(), 2 * r, 2 * r), 90 },
        { QRectF(inner.right() - 2 * r, inner.top(), 2 * r, 2 * r), 0 },
        { QRectF(inner.right() - 2 * r, inner.bottom() - 2 * r, 2 * r, 2 * r), 270 },
        { QRectF(inner.left(), inner.bottom() - 2 * r, 2 * r, 2 * r), 180 },
    } };
    QPainterPath path;
    for (const auto& [circle, start] : quarters) {
        if (slices) {
            // From the corner square's inner corner, the centre of the circle, round the quarter.
            path.moveTo(circle.center());
            path.arcTo(circle, start, 90);
            path.closeSubpath();
        } else {
            path.arcMoveTo(circle, start);
            path.arcTo(circle, start, 90);
        }
    }
    return path;
}

} // namespace

namespace Shapes {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    if (onWholePixels(painter, rect, radius, 0)) {
        // A cross of plain rectangles, and the four corners smooth.
        painter.fillRect(rect.adjusted(radius, 0, -radius, 0), color);
        painter.fillRect(QRectF(rect.left(), rect.top() + radius, radius, rect.height() - 2 * radius), color);
        painter.fillRect(QRectF(rect.right() - radius, rect.top() + radius, radius, rect.height() - 2 * radius), color);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(corners(rect, radius, 0, true));
        painter.restore();
        return;
    }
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
    const qreal half = width / 2;
    if (radius > width && onWholePixels(painter, rect, radius, width)) {
        // The four straight sides as plain rectangles, the corners smooth.
        const qreal across = rect.width() - 2 * radius;
        const qreal down = rect.height() - 2 * radius;
        painter.fillRect(QRectF(rect.left() + radius, rect.top(), across, width), color);
        painter.fillRect(QRectF(rect.left() + radius, rect.bottom() - width, across, width), color);
        painter.fillRect(QRectF(rect.left(), rect.top() + radius, width, down), color);
        painter.fillRect(QRectF(rect.right() - width, rect.top() + radius, width, down), color);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(corners(rect, radius, half, false));
        painter.restore();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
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

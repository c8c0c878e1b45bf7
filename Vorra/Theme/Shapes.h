#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Drawing steps shared by the views that paint themselves.
namespace Shapes {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// An outline drawn inside the edge of a rounded rectangle, so its width never changes the size.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width);
// The keyboard's mark round a shape drawn in a list: a ring 1.5 wide just outside its rounded edge.
void focusRing(QPainter& painter, const QRectF& around, qreal radius, const QColor& color);
// A soft shadow of a shape: the shape moved by `offset` and blurred over `blur` pixels, built from
// a few widening translucent layers. The painter's device must leave room for it.
void softShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, qreal blur, const QColor& color);

} // namespace Shapes

/*
 * Builds the slip's outline and paints with it. SlipPainter::paint makes the path once and uses it
 * for shadow, fill and edge alike, so the three always agree.
 */
#include "SlipShape.h"

#include "Shapes.h"
#include "Theme.h"

#include <QPainter>

#include <cmath>

QPainterPath SlipShape::path(const QRectF& rect) const
{
    QPainterPath p;
    p.moveTo(rect.left(), rect.top());
    p.lineTo(rect.right(), rect.top());
    if (!torn || tooth <= 0) {
        p.lineTo(rect.right(), rect.bottom());
        p.lineTo(rect.left(), rect.bottom());
        p.closeSubpath();
        return p;
    }
    const qreal width = rect.width();
    p.lineTo(rect.right(), rect.bottom() - tooth);
    // Takes the whole teeth that fit at twice the depth, at least two, then stretches them to fill
    // the width: 47 wide with a tooth of 5 gives 4 teeth of 11.75, and 15 wide gives 2 of 7.5.
    const qint64 n = qint64(std::trunc(width / (2 * tooth)));
    const qint64 count = n >= 3 ? n : 2;
    const qreal step = width / qreal(count);
    const qreal half = step * 0.5;
    for (qint64 i = 0; i < count; ++i) {
        const qreal x = rect.right() - qreal(i) * step;
        p.lineTo(x - half, rect.bottom());
        // The last tooth ends on the left edge, so closing the path draws the left side.
        p.lineTo(x - step, rect.bottom() - tooth);
    }
    p.closeSubpath();
    return p;
}

namespace SlipPainter {

void paint(QPainter& painter, const QRectF& rect, bool selected, bool torn, const QWidget* widget)
{
    const Theme::Appearance a = Theme::appearance(widget);
    const QPainterPath outline = SlipShape { tooth, torn }.path(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow goes first, because the opaque slip fill then hides the part of it under the
    // shape.
    Shapes::softShadow(painter, outline, QPointF(0, 1), selected ? 5 : 2, QColor(0, 0, 0, selected ? 26 : 10));
    painter.fillPath(outline, Theme::color(Theme::slip, a));
    QPen pen(Theme::color(selected ? Theme::coin : Theme::slipEdge, a), selected ? 1.6 : 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

} // namespace SlipPainter

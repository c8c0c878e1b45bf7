/*
 * Colours, places and draws the chevron. Both forms of paint() end in the one that takes a point,
 * which lays three points round a rounded centre and strokes them as an open line.
 */
#include "Chevron.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace Chevron {

QColor color(Theme::Appearance appearance, bool enabled)
{
    return Theme::color(enabled ? Theme::ink2 : Theme::ink3, appearance);
}

// With a word ending at 40, a control 100 wide gives the smaller of 46 and 84, so 46; one only 50
// wide gives the smaller of 46 and 34, so 34.
int leftAfter(int wordEnd, int controlWidth)
{
    return std::min(wordEnd + gap, controlWidth - platePadding - int(width));
}

void paint(QPainter& painter, QPointF centre, const QColor& color, Direction direction)
{
    // On whole pixels, so that the chevron comes out the same pixels in every control that draws it.
    centre = QPointF(std::round(centre.x()), std::round(centre.y()));
    // Half extents, 4 and 2: pointing down at (10, 10), the line runs (6, 8), (10, 12), (14, 8).
    const qreal across = width / 2;
    const qreal along = depth / 2;
    QPolygonF chevron;
    switch (direction) {
    case Direction::down:
        chevron = { centre + QPointF(-across, -along), centre + QPointF(0, along), centre + QPointF(across, -along) };
        break;
    case Direction::up:
        chevron = { centre + QPointF(-across, along), centre + QPointF(0, -along), centre + QPointF(across, along) };
        break;
    case Direction::right:
        chevron = { centre + QPointF(-along, -across), centre + QPointF(along, 0), centre + QPointF(-along, across) };
        break;
    case Direction::left:
        chevron = { centre + QPointF(along, -across), centre + QPointF(-along, 0), centre + QPointF(along, across) };
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(chevron);
    painter.restore();
}

void paint(QPainter& painter, const QRectF& box, const QColor& color, Direction direction)
{
    paint(painter, box.center(), color, direction);
}

} // namespace Chevron

#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

// The outline of a paper receipt slip: a rectangle whose bottom edge may be torn into a row of
// teeth `tooth` pixels deep (each nominally twice as wide), at least two of them.
struct SlipShape {
    qreal tooth = 5;
    bool torn = false;

    QPainterPath path(const QRectF& rect) const;
};

// A list row drawn as a receipt slip: the slip colour inside the outline, the outline in the edge
// colour (the coin colour 1.6 wide when selected) and a faint shadow (stronger when selected).
// The rectangle is the slip itself; its shadow reaches `shadowMargin` below and beside it.
namespace SlipPainter {
inline constexpr qreal tooth = 5;
inline constexpr int shadowMargin = 6;
void paint(QPainter& painter, const QRectF& rect, bool selected, bool torn, const QWidget* widget);
} // namespace SlipPainter

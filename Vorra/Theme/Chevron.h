#pragma once

#include "Theme.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// The one mark of a control that opens a list: a combo box, a date field's calendar, a pull-down
// menu, a menu's submenu. A thin open chevron, pointing down (right for a submenu), in the second
// ink colour (the third when the control is off). A control that shows a word before it keeps
// `gap` between the word's end and the chevron, and its hover plate keeps `platePadding` beyond the
// word and beyond the chevron.
namespace Chevron {

enum class Direction { down, right, up, left };

// The chevron's extent across the way it points and along it, and its stroke.
inline constexpr qreal width = 8;
inline constexpr qreal depth = 4;
inline constexpr qreal stroke = 1.5;
// The room between a word and the chevron after it, and the plate's beyond the two.
inline constexpr int gap = 6;
inline constexpr int platePadding = 8;

QColor color(Theme::Appearance appearance, bool enabled = true);
// Where the chevron's left edge goes in a control `controlWidth` wide that shows a word ending at
// `wordEnd`: the gap after the word, or, in a control squeezed narrower than it asked to be, the
// plate's padding in from the right edge (the word is then cut to end a gap before it).
int leftAfter(int wordEnd, int controlWidth);
// The chevron centred on a point, or in a box.
void paint(QPainter& painter, QPointF centre, const QColor& color, Direction direction = Direction::down);
void paint(QPainter& painter, const QRectF& box, const QColor& color, Direction direction = Direction::down);

} // namespace Chevron

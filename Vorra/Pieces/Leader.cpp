/*
 * Draws a dotted line with a dashed round-capped pen, for the widget itself or for a row painted
 * elsewhere.
 */
#include "Leader.h"

#include "Theme/Theme.h"

#include <QPainter>

Leader::Leader(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(10);
}

void Leader::paint(QPainter& painter, qreal x1, qreal x2, qreal y, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::color(Theme::ruleStrong, widget), 1);
    pen.setCapStyle(Qt::RoundCap);
    // One drawn, three skipped, in pen widths.
    pen.setDashPattern({ 1, 3 });
    painter.setPen(pen);
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
    painter.restore();
}

void Leader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Counted from the bottom, so a leader given more height carries its dots down; TotalsColumn
    // relies on this.
    paint(p, 0, width(), height() - 3, this);
}

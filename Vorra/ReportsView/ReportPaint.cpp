/*
 * Draws text, amounts and capsules on a painter the caller owns. The text functions leave their
 * font and pen set on it, and capsule() leaves its brush and no pen.
 */
#include "ReportPaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ReportPaint {

void text(QPainter& painter, const QRectF& cell, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment)
{
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, cell.width());
    painter.drawText(cell, int(alignment) | Qt::TextSingleLine, shown);
}

void amount(QPainter& painter, const QRectF& cell, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment)
{
    QFont fitted = font;
    const int full = font.pixelSize();
    // Rounding up keeps the floor at 60 % or more: 13 gives 7.8, so 8 is the last size tried. The
    // font must be sized in pixels, since pixelSize() is -1 otherwise and the loop never runs.
    const int smallest = int(std::ceil(full * 0.6));
    for (int size = full; size >= smallest; --size) {
        fitted.setPixelSize(size);
        if (QFontMetricsF(fitted).horizontalAdvance(text) <= cell.width())
            break;
    }
    // The qualifier is needed because the parameter hides the function of the same name.
    ReportPaint::text(painter, cell, text, fitted, color, alignment);
}

void textOnBaseline(QPainter& painter, qreal x, qreal width, qreal baseline, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment)
{
    const QFontMetricsF fm(font);
    const QString shown = fm.elidedText(text, Qt::ElideRight, width);
    const qreal advance = fm.horizontalAdvance(shown);
    painter.setFont(font);
    painter.setPen(color);
    // With x 10, width 100 and an advance of 30, right-aligned text starts at 80.
    painter.drawText(QPointF(alignment & Qt::AlignRight ? x + width - advance : x, baseline), shown);
}

qreal baselineIn(qreal top, qreal height, const QFont& font)
{
    const QFontMetricsF fm(font);
    return top + (height - fm.height()) / 2 + fm.ascent();
}

void capsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Half the shorter side, so a bar 3 wide and 6 high gets 1.5.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

} // namespace ReportPaint

#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing steps of the painted report tables.
namespace ReportPaint {

// One line of text in a cell, cut short with an ellipsis when it does not fit.
void text(QPainter& painter, const QRectF& cell, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// An amount in a cell of fixed width: shrunk to as little as 60 % of its font's size to fit, and
// cut short only below that, so a large figure stays readable.
void amount(QPainter& painter, const QRectF& cell, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// One line of text standing on a baseline, left or right in the span from x over width.
void textOnBaseline(QPainter& painter, qreal x, qreal width, qreal baseline, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment = Qt::AlignLeft);
// The baseline of a font's line centred in a row.
qreal baselineIn(qreal top, qreal height, const QFont& font);
// A capsule (a rounded rectangle whose ends are half circles).
void capsule(QPainter& painter, const QRectF& rect, const QColor& color);
// A colour at a fraction of its own opacity.
QColor faded(QColor color, qreal opacity);
// The height of one line of a font.
int lineHeight(const QFont& font);

} // namespace ReportPaint

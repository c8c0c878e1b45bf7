/*
 * Draws a tinted disc with a symbol on it, either as a widget or, through the static paint, in a
 * square of another painter. The widget keeps only the symbol and the parsed colour and hands both
 * to that function.
 */
#include "CategoryMark.h"

#include "Theme/Icons.h"
#include "Theme/Theme.h"

#include <QPainter>

#include <cmath>

CategoryMark::CategoryMark(const QString& symbol, const QString& hex, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    // sizeHint reads m_size, which the initializer list has set by now.
    setFixedSize(sizeHint());
    setCategory(symbol, hex);
}

void CategoryMark::setCategory(const QString& symbol, const QString& hex)
{
    m_symbol = symbol;
    m_color = Theme::fromHex(hex);
    update();
}

QSize CategoryMark::sizeHint() const
{
    // Rounded up so that a fractional mark is not clipped: 22.5 gives a side of 23.
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void CategoryMark::paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = color;
    disc.setAlphaF(0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(square);
    // The symbol as a glyph of 0.46 of the side would stand.
    const qreal glyph = Icons::sizeFor(0.46 * square.width());
    const QRectF inner(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
    Icons::paint(painter, symbol, inner, color);
    painter.restore();
}

void CategoryMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(0, 0, m_size, m_size), m_symbol, m_color);
}

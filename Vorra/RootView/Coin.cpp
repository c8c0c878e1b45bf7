/*
 * Paints two small ornaments, the coin and the two-tone line. The coin's drawing is a static
 * function, so other code can paint it with its own painter; the widget passed in serves only to
 * look up the theme's colour.
 */
#include "Coin.h"

#include "Theme/Theme.h"

#include <QPainter>

#include <algorithm>

Coin::Coin(int size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    // Clicks on the coin go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Coin::paint(QPainter& painter, const QRectF& square, const QWidget* widget)
{
    const qreal size = std::min(square.width(), square.height());
    // In an oblong area the disc takes the shorter side and sits centred: 40 by 30 gives a disc of
    // 30.
    const QRectF disc(square.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(Theme::coin, widget));
    painter.drawEllipse(disc);
    // The ring lies inside a circle inset by 16 % of the size, stroked inside its outline.
    const qreal width = std::max<qreal>(1, size * 0.07);
    // A pen straddles its path, so half its width is added: at size 100 the pen is 7 and the inset
    // 19.5, which puts the ring's outer edge at 16.
    const qreal inset = size * 0.16 + width / 2;
    painter.setPen(QPen(QColor(255, 255, 255, 89), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

void Coin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), this);
}

RimLine::RimLine(QWidget* parent)
    : QWidget(parent)
{
    // Rows 0 and 3 are painted; the two between let the background through.
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RimLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), Theme::color(Theme::tinDeep, this));
    p.fillRect(QRect(0, 3, width(), 1), Theme::color(Theme::tinRim, this));
}

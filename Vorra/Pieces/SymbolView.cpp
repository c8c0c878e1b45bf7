/*
 * Shows one symbol at a size fixed on construction, so a later change of symbol or colour needs
 * only a repaint, not a new layout.
 */
#include "SymbolView.h"

#include "Theme/Icons.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString& symbol, qreal side, Theme::ColorName color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_color(color)
{
    setFixedSize(sizeHint());
    // Mouse events pass through to the widget underneath, so a symbol laid over a clickable parent
    // does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolView::setColorName(Theme::ColorName color)
{
    m_color = color;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int side = int(std::ceil(m_side));
    return { side, side };
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Icons::paint(p, m_symbol, QRectF(rect()), Theme::color(m_color, this));
}

/*
 * A tool button that paints itself entirely, without the base class's painting, so no frame, text
 * or menu arrow appears.
 */
#include "SymbolButton.h"

#include "Presses/ButtonKeys.h"
#include "Theme/Icons.h"

#include <QKeyEvent>
#include <QPainter>

SymbolButton::SymbolButton(const QString& symbol, qreal side, Theme::ColorName color, QWidget* parent)
    : QToolButton(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_color(color)
{
    // Return and Enter press it as Space does, once for a key held down.
    ButtonKeys::takeReturn(this);
    setCursor(Qt::PointingHandCursor);
    // Tab gives it the focus but a click does not, so pressing it with the mouse leaves the focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const
{
    // Leaves at least 2 pixels around the symbol: a side of 12.5 gives 13 + 4 = 17.
    const int side = int(std::ceil(m_side)) + 4;
    return { side, side };
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Theme::Appearance a = Theme::appearance(this);
    QColor color = Theme::color(m_color, a);
    if (isDown())
        color = Theme::color(Theme::ink, a);
    const QRectF square((width() - m_side) / 2, (height() - m_side) / 2, m_side, m_side);
    Icons::paint(p, m_symbol, square, color);
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
        p.setPen(QPen(Theme::color(Theme::coin, a), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

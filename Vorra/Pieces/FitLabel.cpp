/*
 * Keeps a text, an optional shorter form and the font and string that fit the present width. A new
 * text or a resize runs fit, which chooses both, and painting only draws the choice.
 */
#include "FitLabel.h"

#include <QPainter>

#include <cmath>

FitLabel::FitLabel(const QFont& font, Theme::ColorName color, qreal minimumScale, QWidget* parent)
    : QWidget(parent)
    , m_font(font)
    , m_shown(font)
    , m_color(color)
    , m_minimumScale(minimumScale)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FitLabel::setText(const QString& text, const QString& shorter)
{
    if (text == m_text && shorter == m_shorter)
        return;
    m_text = text;
    m_shorter = shorter;
    setAccessibleName(text);
    // The width may stay the same, and then no resize event would refit the new text.
    fit();
    updateGeometry();
    update();
}

void FitLabel::setColorName(Theme::ColorName color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void FitLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize FitLabel::sizeHint() const
{
    const QFontMetrics fm(m_font);
    // Measured in the full font, not the shrunk one, so the label asks for the room to grow back.
    return { fm.horizontalAdvance(m_text) + 1, fm.height() };
}

QSize FitLabel::minimumSizeHint() const
{
    return { 0, QFontMetrics(m_font).height() };
}

void FitLabel::resizeEvent(QResizeEvent*)
{
    fit();
}

// The largest whole pixel size from the font's own down to its smallest scale at which the text
// fits, else at which the shorter form fits; below that the smallest size, elided.
void FitLabel::fit()
{
    const int full = m_font.pixelSize();
    // Needs a font sized in pixels. At 20 pixels and a scale of 0.72 the limit is 14.4, rounded up
    // to 15.
    const int smallest = std::max(1, int(std::ceil(full * m_minimumScale)));
    m_shown = m_font;
    // On failure this leaves m_shown at the smallest size, which the elision below relies on.
    const auto fitted = [&](const QString& text) {
        for (int size = full; size >= smallest; --size) {
            m_shown.setPixelSize(size);
            if (QFontMetrics(m_shown).horizontalAdvance(text) <= width()) {
                m_elided = text;
                return true;
            }
        }
        return false;
    };
    // The shorter form starts again from the full size, so it may stand larger than the text did.
    if (!fitted(m_text) && (m_shorter.isEmpty() || !fitted(m_shorter))) {
        const QString& cut = m_shorter.isEmpty() ? m_text : m_shorter;
        m_elided = QFontMetrics(m_shown).elidedText(cut, Qt::ElideRight, width());
    }
    setToolTip(m_elided == m_text ? QString() : m_text);
}

void FitLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_shown);
    p.setPen(Theme::color(m_color, this));
    // On the baseline of the full-size font, so a shrunk amount stays level with its neighbours.
    const QFontMetrics full(m_font);
    const QFontMetrics shown(m_shown);
    // With a height of 30, and a full font 24 high with an ascent of 19, the baseline is at 3 + 19
    // = 22.
    const int baseline = (height() - full.height()) / 2 + full.ascent();
    const int advance = shown.horizontalAdvance(m_elided);
    int x = 0;
    if (m_alignment & Qt::AlignRight)
        x = width() - advance;
    else if (m_alignment & Qt::AlignHCenter)
        x = (width() - advance) / 2;
    p.drawText(QPoint(x, baseline), m_elided);
}

/*
 * Draws one line of upper-cased text and measures it the same way. The text is kept as it was
 * given, so text() and the accessible name do not come back in capitals.
 */
#include "Kicker.h"

#include "Accessibility/Accessible.h"
#include "Theme/Typo.h"

#include <QPainter>

Kicker::Kicker(const QString& text, Theme::ColorName color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    // The static font() hides QWidget's, so this gives the widget the tracked font that
    // fontMetrics() and the painter then use.
    QWidget::setFont(font());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

QFont Kicker::font()
{
    QFont f = Theme::Typo::kicker();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

void Kicker::setText(const QString& text)
{
    m_text = text;
    Accessible::rename(this, text);
    updateGeometry();
    update();
}

QSize Kicker::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return { fm.horizontalAdvance(m_text.toUpper()) + 1, fm.height() };
}

QSize Kicker::minimumSizeHint() const
{
    // No minimum width, so a narrow layout can shrink the label and painting elides it.
    return { 0, fontMetrics().height() };
}

void Kicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Theme::color(m_color, this));
    const QString shown = fontMetrics().elidedText(m_text.toUpper(), Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

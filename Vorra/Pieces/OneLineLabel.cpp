/*
 * Cuts a themed label to one line at paint time. shownText chooses between the text and its
 * shorter form for the present width, and both painting and resizing pass the result on to the
 * tip.
 */
#include "OneLineLabel.h"

#include <QPainter>

OneLineLabel::OneLineLabel(
    const QString& text, const QFont& font, Theme::ColorName color, Qt::TextElideMode elide, QWidget* parent)
    : ThemedLabel(text, font, color, parent)
    , m_elide(elide)
{
    setWordWrap(false);
}

void OneLineLabel::setShorterText(const QString& shorter)
{
    if (shorter == m_shorter)
        return;
    m_shorter = shorter;
    update();
}

QString OneLineLabel::shownText() const
{
    const int room = contentsRect().width();
    // The shorter form is used only when the whole text does not fit, and is elided in turn if it
    // is too wide as well.
    if (m_shorter.isEmpty() || fontMetrics().horizontalAdvance(text()) <= room)
        return fontMetrics().elidedText(text(), m_elide, room);
    return fontMetrics().elidedText(m_shorter, m_elide, room);
}

QSize OneLineLabel::minimumSizeHint() const
{
    return { 0, ThemedLabel::minimumSizeHint().height() };
}

void OneLineLabel::paintEvent(QPaintEvent*)
{
    // The text may have changed since the last resize.
    const QString shown = shownText();
    updateTip(shown);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
}

void OneLineLabel::resizeEvent(QResizeEvent* event)
{
    ThemedLabel::resizeEvent(event);
    updateTip(shownText());
}

void OneLineLabel::updateTip(const QString& shown)
{
    const QString tip = shown == text() ? QString() : text();
    // This runs on every paint, so the tip is set only when it differs.
    if (toolTip() != tip)
        setToolTip(tip);
}

/*
 * Keeps a label's text colour in step with the theme by writing it into the label's own palette,
 * again after each palette change.
 */
#include "ThemedLabel.h"

#include <QEvent>

ThemedLabel::ThemedLabel(const QString& text, const QFont& font, Theme::ColorName color, QWidget* parent)
    : QLabel(parent)
    , m_color(color)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    setText(text);
    applyColor();
}

void ThemedLabel::setColorName(Theme::ColorName color)
{
    m_color = color;
    applyColor();
}

void ThemedLabel::setTextIfChanged(const QString& text)
{
    if (this->text() != text)
        setText(text);
}

void ThemedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColor();
}

void ThemedLabel::applyColor()
{
    const QColor wanted = Theme::color(m_color, this);
    // Ends the loop: setPalette below raises another PaletteChange, which comes back here through
    // changeEvent and finds the colour already in place.
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, wanted);
    setPalette(p);
}

/*
 * Takes the frame, margins and background off the box and draws its text in a theme colour, looked
 * up again on each palette change.
 */
#include "ThemedLineEdit.h"

#include <QEvent>

ThemedLineEdit::ThemedLineEdit(const QString& placeholder, const QFont& font, Theme::ColorName color, QWidget* parent)
    : TextBox(parent)
    , m_color(color)
{
    setFrame(false);
    setFont(font);
    setTextMargins(0, 0, 0, 0);
    setPlaceholderText(placeholder);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applyColor();
}

void ThemedLineEdit::setTextIfChanged(const QString& text)
{
    showText(text);
}

void ThemedLineEdit::changeEvent(QEvent* event)
{
    TextBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyColor();
}

void ThemedLineEdit::applyColor()
{
    const QColor text = Theme::color(m_color, this);
    if (palette().color(QPalette::Text) == text && palette().color(QPalette::Base).alpha() == 0)
        return;
    // setPalette sends a PaletteChange back to changeEvent; the flag keeps that one from calling
    // applyColor again.
    m_applying = true;
    QPalette p = palette();
    p.setColor(QPalette::Text, text);
    p.setBrush(QPalette::Base, Qt::transparent);
    setPalette(p);
    m_applying = false;
}

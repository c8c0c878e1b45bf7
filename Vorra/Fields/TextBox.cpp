#include "TextBox.h"

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            emit edited(text);
    });
}

void TextBox::showText(const QString& text)
{
    if (this->text() == text)
        return;
    m_showing = true;
    setText(text);
    m_showing = false;
}

#include "TextBox.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <utility>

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

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_selectsAllOnClickIn && event->reason() == Qt::MouseFocusReason)
        m_clickedIn = true;
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    m_clickedIn = false;
    QLineEdit::focusOutEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // A click into a window that is not active yet: the box has the keyboard only once the window
    // comes forward, and then for another reason, but the click brought it all the same.
    if (m_selectsAllOnClickIn && !hasFocus() && event->button() == Qt::LeftButton)
        m_clickedIn = true;
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected part of the text keeps what it selected.
    if (std::exchange(m_clickedIn, false) && event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

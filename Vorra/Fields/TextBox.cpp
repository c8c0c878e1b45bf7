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
    const bool first = !std::exchange(m_hadFocus, true);
    QLineEdit::focusInEvent(event);
    if (m_selectsAllOnClickIn && event->reason() == Qt::MouseFocusReason)
        m_clickedIn = true;
    // The keyboard that comes with a window opening on this box finds the whole text selected, as
    // Tab does, so that the keys replace what the window opened with rather than join it. Only the
    // first time: a window that comes back to the front gives the caret back where it was left.
    if (first && event->reason() == Qt::ActiveWindowFocusReason && !hasSelectedText()) {
        selectAll();
        m_selectedByWindow = !text().isEmpty();
    }
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    m_clickedIn = false;
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_selectedByWindow = false;
    QLineEdit::focusOutEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // A click into a window that is not active yet: the box has the keyboard only once the window
    // comes forward, and then for another reason, but the click brought it all the same.
    if (m_selectsAllOnClickIn && !hasFocus() && event->button() == Qt::LeftButton)
        m_clickedIn = true;
    // The first click into a box whose whole text the opening window selected is the person's first
    // click there too: it selects as a click that brings the keyboard does. Once they have typed or
    // moved the caret, a click places it.
    if (m_selectsAllOnClickIn && std::exchange(m_selectedByWindow, false) && event->button() == Qt::LeftButton
        && selectedText() == text())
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

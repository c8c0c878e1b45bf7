#include "ClickSelection.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

void ClickSelection::focusedIn(const QFocusEvent* event)
{
    const bool first = !std::exchange(m_hadFocus, true);
    if (m_selectsAll && event->reason() == Qt::MouseFocusReason)
        m_clickedIn = true;
    // Only the first time: a window that comes back to the front gives the caret back where it was.
    if (first && event->reason() == Qt::ActiveWindowFocusReason && !m_box->hasSelectedText()) {
        m_box->selectAll();
        m_selectedByWindow = !m_box->text().isEmpty();
    }
}

void ClickSelection::pressing(const QMouseEvent* event)
{
    if (!m_selectsAll || event->button() != Qt::LeftButton)
        return;
    // A click into a window that is not active yet: the box has the keyboard only once the window
    // comes forward, and then for another reason, but the click brought it all the same.
    if (!m_box->hasFocus())
        m_clickedIn = true;
    // The first click into a box whose whole text the opening window selected is the person's first
    // click there too. Once they have typed or moved the caret, a click places it.
    if (std::exchange(m_selectedByWindow, false) && m_box->selectedText() == m_box->text())
        m_clickedIn = true;
}

void ClickSelection::released(const QMouseEvent* event)
{
    // A drag that selected part of the text keeps what it selected.
    if (std::exchange(m_clickedIn, false) && event->button() == Qt::LeftButton && !m_box->hasSelectedText())
        m_box->selectAll();
}

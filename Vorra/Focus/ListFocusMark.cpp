/*
 * Keeps one flag, whether the list wears the keyboard's mark, from the events of the list and its
 * viewport. Focus and keys are read on the list, mouse presses on the viewport, where an item view
 * receives them. The filter watches and lets the events go on, and setMarked repaints only when
 * the flag turns.
 */
#include "ListFocusMark.h"

#include "KeyboardFocus.h"
#include "Presses/KeyText.h"
#include "Presses/RowPress.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>

ListFocusMark::ListFocusMark(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool ListFocusMark::isShown(const QWidget* view)
{
    if (!view || !view->hasFocus())
        return false;
    // Direct children only, so that the mark of another view nested inside is not taken for this
    // one's.
    const auto* mark = view->findChild<ListFocusMark*>(QString(), Qt::FindDirectChildrenOnly);
    return mark && mark->m_marked;
}

void ListFocusMark::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    m_view->viewport()->update();
}

bool ListFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_view)
            setMarked(KeyboardFocus::isMarked(m_view, static_cast<QFocusEvent*>(event)->reason(), m_marked));
        break;
    case QEvent::FocusOut:
        // A passing loss keeps the flag, which the next FocusIn hands to isMarked as markedBefore.
        if (watched == m_view && !KeyboardFocus::isPassing(static_cast<QFocusEvent*>(event)->reason()))
            setMarked(false);
        break;
    case QEvent::KeyPress:
        if (watched == m_view && !KeyText::isModifier(static_cast<QKeyEvent*>(event)->key()))
            setMarked(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_view->viewport())
            setMarked(false);
        break;
    default:
        // A click on a row, which the row's press took before the viewport's events came here.
        if (watched == m_view && event->type() == RowPress::clickEvent())
            setMarked(false);
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "SelectedRowInView.h"

#include "Presses/RowActions.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>

SelectedRowInView::SelectedRowInView(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    view->viewport()->installEventFilter(this);
    // A scroll of the person's own (wheel, scroll bar, dragging) leaves the list where they put it.
    connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_following = false; });
}

void SelectedRowInView::follow()
{
    m_following = true;
    scroll();
    // Again once what this turn changed is laid out (rows the model has just given, a new pane).
    scrollLater();
}

void SelectedRowInView::scroll()
{
    // A list not shown yet has no size of its own: one laid out now would keep the rows at a width
    // it never has. It is placed when it shows.
    if (!m_following || !m_view->model() || !m_view->isVisible())
        return;
    const int row = RowActions::of(m_view)->chosenRow(m_view);
    if (row >= 0)
        m_view->scrollTo(m_view->model()->index(row, 0, m_view->rootIndex()), QAbstractItemView::EnsureVisible);
}

void SelectedRowInView::scrollLater()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduled = false;
            scroll();
        },
        Qt::QueuedConnection);
}

bool SelectedRowInView::eventFilter(QObject* watched, QEvent* event)
{
    // The list lays its rows out for its new size after this event (or for the size it shows at):
    // the row is placed after that. The kind of event is looked at first: the viewport still has
    // events while the list is being destroyed, when it is no list any more to be asked for it.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && m_following
        && watched == m_view->viewport())
        scrollLater();
    return QObject::eventFilter(watched, event);
}

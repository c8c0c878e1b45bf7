/*
 * Folds a burst of requests into one callback: each request sets a dirty flag and starts a
 * zero-interval timer, whose timeout flushes if the view is visible, while a show event flushes
 * what a hidden view still owes.
 */
#include "DeferredRefresh.h"

#include <QEvent>
#include <QWidget>

DeferredRefresh::DeferredRefresh(QWidget* view, std::function<void()> refresh)
    : QObject(view)
    , m_view(view)
    , m_refresh(std::move(refresh))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &DeferredRefresh::run);
    view->installEventFilter(this);
}

void DeferredRefresh::request()
{
    m_dirty = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void DeferredRefresh::flush()
{
    m_timer.stop();
    if (!m_dirty)
        return;
    // Cleared before the callback, so a request made during the refresh counts as new.
    m_dirty = false;
    ++m_runs;
    m_refresh();
}

void DeferredRefresh::run()
{
    // A hidden view keeps the request until it is shown.
    if (m_alwaysRun || m_view->isVisible())
        flush();
}

bool DeferredRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show && m_dirty)
        flush();
    return QObject::eventFilter(watched, event);
}

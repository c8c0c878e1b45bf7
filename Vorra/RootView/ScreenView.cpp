/*
 * Gathers the refresh requests of one turn of the event loop into a single refresh, and keeps it
 * for the next show when the widget is hidden by then.
 */
#include "ScreenView.h"

#include "Theme/Theme.h"

#include <QPainter>
#include <QTimer>

ScreenView::ScreenView(QWidget* parent)
    : QWidget(parent)
{
}

void ScreenView::requestRefresh()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before refresh() runs, so a request made during the refresh queues another.
        m_queued = false;
        if (isVisible()) {
            m_stale = false;
            refresh();
        } else {
            m_stale = true;
        }
    });
}

void ScreenView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        m_stale = false;
        refresh();
    }
}

void ScreenView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(Theme::paper, this));
}

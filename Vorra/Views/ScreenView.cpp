/*
 * Hands refresh requests to a DeferredRefresh that calls the subclass's refresh().
 */
#include "ScreenView.h"

ScreenView::ScreenView(QWidget* parent)
    : Surface(Theme::paper, parent)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
{
}

void ScreenView::requestRefresh()
{
    m_refresh->request();
}

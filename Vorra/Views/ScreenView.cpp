#include "ScreenView.h"

#include "DeferredRefresh.h"
#include "Theme/Theme.h"

#include <QPainter>

ScreenView::ScreenView(QWidget* parent)
    : QWidget(parent)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
{
}

void ScreenView::requestRefresh()
{
    m_refresh->request();
}

void ScreenView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(Theme::paper, this));
}

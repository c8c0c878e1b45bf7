/*
 * A list view fixed at the height of its rows, which leaves scrolling to the page around it.
 * fitToRows measures and stores the height, and the two size hints report it until the next call.
 */
#include "FullHeightList.h"

#include "Focus/RowFocus.h"
#include "Presses/RowPress.h"

#include <QPainter>
#include <QWheelEvent>

FullHeightList::FullHeightList(QWidget* parent)
    : QListView(parent)
    , m_focus(new RowFocus(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, move events come only while a mouse button is held.
    setMouseTracking(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::TabFocus);
    new RowPress(this);
}

void FullHeightList::fitToRows()
{
    int height = 0;
    if (QAbstractItemModel* rows = model()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int count = rows->rowCount();
        // Uniform rows need one measurement: 1000 rows ask the delegate once. Otherwise the rows
        // are asked one by one, as for cards whose headers and last rows differ in height.
        if (uniformItemSizes() && count > 0)
            height = count * itemDelegate()->sizeHint(option, rows->index(0, 0)).height();
        else {
            for (int row = 0; row < count; ++row)
                height += itemDelegate()->sizeHint(option, rows->index(row, 0)).height();
        }
    }
    m_height = height;
    setFixedHeight(height);
    updateGeometry();
}

QSize FullHeightList::sizeHint() const
{
    return { 400, m_height };
}

QSize FullHeightList::minimumSizeHint() const
{
    return { 0, m_height };
}

// The page scrolls, never the list.
void FullHeightList::wheelEvent(QWheelEvent* event)
{
    // Qt hands an ignored wheel event on to the parent widget.
    event->ignore();
}

void FullHeightList::paintEvent(QPaintEvent* event)
{
    // The rows come first, so that the focus mark lies on top of them.
    QListView::paintEvent(event);
    QPainter painter(viewport());
    m_focus->paint(painter);
}

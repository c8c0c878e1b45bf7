#include "RecordListView.h"

#include "RecordRowDelegate.h"

#include "Theme/AccessibleRows.h"

#include <QKeyEvent>
#include <QMouseEvent>

RecordListView::RecordListView(QWidget* parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

bool RecordListView::isRowSelected(const QModelIndex& index) const
{
    const auto* rows = qobject_cast<const RecordRowDelegate*>(itemDelegate());
    return rows && index.isValid() && rows->isSelected(index);
}

void RecordListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        setFocus(Qt::MouseFocusReason);
        emit rowClicked(index.row());
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void RecordListView::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (step == 0 || modifiers != Qt::NoModifier || !model()) {
        QListView::keyPressEvent(event);
        return;
    }
    const int count = model()->rowCount(rootIndex());
    int selected = -1;
    for (int row = 0; row < count && selected < 0; ++row) {
        if (isRowSelected(model()->index(row, 0, rootIndex())))
            selected = row;
    }
    // With nothing selected, Down starts at the first row and Up at the last.
    const int next = selected < 0 ? (step > 0 ? 0 : count - 1) : selected + step;
    if (next >= 0 && next < count) {
        emit rowClicked(next);
        scrollTo(model()->index(next, 0, rootIndex()));
        AccessibleRowList::announce(this, next);
    }
    event->accept();
}

void RecordListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
    AccessibleRowList::announceLater(this);
}

void RecordListView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

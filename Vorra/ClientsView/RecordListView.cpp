/*
 * Turns keys into the same rowClicked signal that pressRow() emits. The view never changes the
 * selection itself: whoever receives the signal must do that, and the delegate is then asked which
 * row is selected.
 */
#include "RecordListView.h"

#include "RecordRowDelegate.h"

#include "Accessibility/AccessibleRows.h"
#include "Focus/ListFocusMark.h"
#include "Presses/ListPaging.h"
#include "Presses/RowPress.h"

#include <QKeyEvent>

#include <algorithm>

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
    new ListFocusMark(this);
    new RowPress(this);
}

// Without a RecordRowDelegate on the view, or with an invalid index, no row counts as selected.
bool RecordListView::isRowSelected(const QModelIndex& index) const
{
    const auto* rows = qobject_cast<const RecordRowDelegate*>(itemDelegate());
    return rows && index.isValid() && rows->isSelected(index);
}

void RecordListView::keyPressEvent(QKeyEvent* event)
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    const std::optional<int> step
        = ListPaging::step(event, ListPaging::rowsPerPage(viewport()->height(), count > 0 ? sizeHintForRow(0) : 0));
    // Keys that ListPaging does not take as a step keep the behaviour of QListView.
    if (!step || !model()) {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (count == 0)
        return;
    const int selected = chosenRow(this);
    // With nothing selected, the steps after count from before the first row (Down takes the first)
    // and those before from past the last (Up takes the last); a step past either end stops there.
    const int from = selected >= 0 ? selected : *step > 0 ? -1 : count;
    // With 5 rows and none selected, Down gives -1 + 1 = 0 and Up gives 5 - 1 = 4. From row 3 a
    // step of 10 gives 13, held to 4. If that row is already selected nothing is emitted, though
    // the key is still accepted.
    const int next = std::clamp(from + *step, 0, count - 1);
    if (next != selected) {
        emit rowClicked(next);
        scrollTo(model()->index(next, 0, rootIndex()));
        AccessibleRowList::announce(this, next);
    }
}

void RecordListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The delegate draws the keyboard's ring while painting, so a change of focus needs a repaint
    // to show or remove it.
    viewport()->update();
    AccessibleRowList::announceLater(this);
}

void RecordListView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

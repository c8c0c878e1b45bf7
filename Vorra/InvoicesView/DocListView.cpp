/*
 * Turns keys and focus into signals for the document list, and leaves selection to the delegate
 * and the model behind it. A key that counts as a step is emitted as stepped and stops here, while
 * other keys fall through to QListView. Whether a row is selected is answered by comparing ids
 * with the row delegate, so the view holds no second copy that could drift.
 */
#include "DocListView.h"

#include "DocListModel.h"
#include "DocRowDelegate.h"

#include "Accessibility/AccessibleRows.h"
#include "Focus/ListFocusMark.h"
#include "Presses/ListPaging.h"
#include "Presses/RowPress.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {
constexpr int kBottomInset = 20;
}

DocListView::DocListView(QWidget* parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAccessibleName(QStringLiteral("Documents"));
    new ListFocusMark(this);
    new RowPress(this);
}

void DocListView::keyPressEvent(QKeyEvent* event)
{
    // An empty list, or no model, gives a row height of 0, so rowsPerPage() must cope with that
    // value.
    const int rowHeight = model() && model()->rowCount() > 0 ? sizeHintForRow(0) : 0;
    if (const std::optional<int> step
        = ListPaging::step(event, ListPaging::rowsPerPage(viewport()->height(), rowHeight))) {
        emit stepped(*step);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

bool DocListView::isRowSelected(const QModelIndex& index) const
{
    const auto* rows = qobject_cast<const DocRowDelegate*>(itemDelegate());
    return rows && index.isValid() && rows->selectedID() == index.data(DocListModel::IdRole).toUuid();
}

void DocListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
    AccessibleRowList::announceLater(this);
}

void DocListView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void DocListView::updateGeometries()
{
    QListView::updateGeometries();
    // Room below the last row: the rows end with a gap of their own, the rest is added here.
    const int content = model() ? model()->rowCount() * DocRowDelegate::rowHeight() : 0;
    // The last row already brings a gap of 6, so 14 more make up the 20. With rows 1000 high in a
    // viewport of 600 the range ends at 1000 + 14 - 600 = 414. It is set after the base call,
    // which sets a range of its own.
    const int extra = kBottomInset - DocRowDelegate::kGap;
    const int maximum = std::max(0, content + extra - viewport()->height());
    verticalScrollBar()->setRange(0, maximum);
}

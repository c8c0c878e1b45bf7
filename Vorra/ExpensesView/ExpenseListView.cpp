/*
 * Places, paints and hit-tests a list of months by arithmetic on two fixed strides. Positions are
 * worked out in unscrolled content coordinates, and the scroll bar's value is the one shift
 * between those and the viewport. Three numberings meet here: items (headers and rows together, as
 * in the model's indexes), expense rows, and groups; the list model converts between them.
 * Painting walks down from the item at the scroll offset, then lays the pinned header on top.
 * Input leaves as signals, and the selection is read back from the delegate, so setListModel has
 * to run before anything shows.
 */
#include "ExpenseListView.h"

#include "ExpenseListModel.h"
#include "ExpenseRowDelegate.h"

#include "Accessibility/AccessibleRows.h"
#include "Focus/ListFocusMark.h"
#include "Presses/ListPaging.h"
#include "Presses/RowPress.h"
#include "Theme/SlipShape.h"
#include "Theme/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

ExpenseListView::ExpenseListView(QWidget* parent)
    : QAbstractItemView(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Qt's own selection stays off because the highlight follows the delegate's selectedID; a
    // second selection could disagree with it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    // paintEvent fills the background with the paper colour itself.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setAccessibleName(u"Expenses"_s);
    new ListFocusMark(this);
    new RowPress(this);
}

void ExpenseListView::setListModel(ExpenseListModel* model, ExpenseRowDelegate* delegate)
{
    // Both pointers are set before the base class hears of the model, so an override it calls
    // meanwhile already sees the new list. Neither object becomes the view's property:
    // QAbstractItemView leaves ownership with the caller.
    m_list = model;
    m_delegate = delegate;
    setModel(model);
    setItemDelegate(delegate);
}

int ExpenseListView::headerStride() const
{
    return ExpenseRowDelegate::headerHeight() + ExpenseRowDelegate::kGap;
}

int ExpenseListView::rowStride() const
{
    return ExpenseRowDelegate::rowHeight() + ExpenseRowDelegate::kGap;
}

// Every earlier group adds one header and every earlier row one row stride: group 2 with firstRow
// 7 starts at 2 header strides plus 7 row strides. The group must exist.
int ExpenseListView::groupTop(int group) const
{
    return group * headerStride() + m_list->groups().at(group).firstRow * rowStride();
}

// Counts a gap after the last row too, which updateGeometries takes off again.
int ExpenseListView::contentHeight() const
{
    if (!m_list || m_list->groups().empty())
        return 0;
    return int(m_list->groups().size()) * headerStride() + int(m_list->rows().size()) * rowStride();
}

QRect ExpenseListView::itemRect(int item) const
{
    if (!m_list || item < 0 || item >= m_list->rowCount())
        return {};
    const int width = viewport()->width();
    const int group = m_list->groupOfItem(item);
    const int top = groupTop(group);
    const int row = m_list->rowOfItem(item);
    // A negative row number means the item is a header. Both rectangles leave out the gap below
    // them.
    if (row < 0)
        return { 0, top, width, ExpenseRowDelegate::headerHeight() };
    const int inGroup = row - m_list->groups().at(group).firstRow;
    return { 0, top + headerStride() + inGroup * rowStride(), width, ExpenseRowDelegate::rowHeight() };
}

int ExpenseListView::itemAtY(int y) const
{
    if (!m_list || m_list->groups().empty() || y < 0)
        return -1;
    const auto& groups = m_list->groups();
    int low = 0;
    int high = int(groups.size()) - 1;
    while (low < high) { // the last group whose top is at or above y
        // Rounds up so that the search ends: with low 0 and high 1 the middle is 1, while rounding
        // down would give 0 and low = middle would repeat for good.
        const int middle = (low + high + 1) / 2;
        if (groupTop(middle) <= y)
            low = middle;
        else
            high = middle - 1;
    }
    const int offset = y - groupTop(low);
    if (offset < headerStride())
        return groups[low].headerItem;
    // The gap under a row counts as that row. With strides of 30 and 60, an offset of 155 gives
    // (155 - 30) / 60 = 2, the third row, which is headerItem + 3.
    const int inGroup = (offset - headerStride()) / rowStride();
    if (inGroup >= groups[low].count)
        return -1;
    return groups[low].headerItem + 1 + inGroup;
}

QRect ExpenseListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return itemRect(index.row()).translated(0, -verticalOffset());
}

void ExpenseListView::ensureRowVisible(int row)
{
    if (!m_list || row < 0 || row >= int(m_list->rows().size()))
        return;
    updateGeometries(); // the range of the rows shown now, which the layout may not have set yet
    const QRect rect = itemRect(m_list->itemOfRow(row));
    const int top = verticalOffset();
    const int pinned = headerStride(); // the pinned header covers the top of the view
    // Stays at the present offset when the row is already clear of both edges. With a pinned
    // header of 30 and the view at 400, a row at 410 is half hidden, so the value becomes 380.
    // QRect::bottom is the last pixel inside, hence the 1 added for the lower edge.
    int value = top;
    if (rect.top() - pinned < top)
        value = rect.top() - pinned;
    else if (rect.bottom() + ExpenseRowDelegate::kGap > top + viewport()->height())
        value = rect.bottom() + ExpenseRowDelegate::kGap - viewport()->height() + 1;
    verticalScrollBar()->setValue(value);
}

void ExpenseListView::scrollTo(const QModelIndex& index, ScrollHint)
{
    // The hint is ignored. A header has a negative row number, which ensureRowVisible turns away.
    if (index.isValid() && m_list)
        ensureRowVisible(m_list->rowOfItem(index.row()));
}

int ExpenseListView::pinnedGroup() const
{
    // The header of the month at the top stays while its rows pass beneath it; none while the
    // month's own header is in its place.
    const int top = verticalOffset();
    const int group = m_list ? m_list->groupOfItem(itemAtY(top)) : -1;
    return group >= 0 && groupTop(group) != top ? group : -1;
}

QRect ExpenseListView::pinnedHeader() const
{
    const int group = pinnedGroup();
    if (group < 0)
        return {};
    // The next month's header pushes it up.
    int y = 0;
    // With the next month at 1010, the view at 1000 and a stride of 30, y is -20: the pinned
    // header slides up so that its end meets the next one's top.
    if (group + 1 < int(m_list->groups().size()))
        y = std::min(0, groupTop(group + 1) - verticalOffset() - headerStride());
    return { 0, y, viewport()->width(), headerStride() };
}

// An empty pinned rectangle contains no point, so the model and the pinned group are used only
// when there is one.
QModelIndex ExpenseListView::indexAt(const QPoint& point) const
{
    // Under the pinned header lies the header, not the row it covers.
    const int item = pinnedHeader().contains(point) ? m_list->groups().at(pinnedGroup()).headerItem
                                                    : itemAtY(point.y() + verticalOffset());
    return item < 0 ? QModelIndex() : model()->index(item, 0);
}

QModelIndex ExpenseListView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return currentIndex();
}

int ExpenseListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void ExpenseListView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    const int content = contentHeight();
    // With content of 1000 and a gap of 6 the total is 1000 - 6 + 20 = 1014; a viewport 600 high
    // then scrolls from 0 to 414. An empty list gets no inset and a range of 0.
    const int total = content == 0 ? 0 : content - ExpenseRowDelegate::kGap + kBottomInset;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowStride() / 3);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void ExpenseListView::scrollContentsBy(int, int)
{
    viewport()->update(); // the pinned header moves with every step
}

namespace {
// How far a row's drawing reaches past its rectangle: its slip's shadow and the focus ring.
constexpr int kRowBleed = SlipPainter::shadowMargin + 4;
} // namespace

void ExpenseListView::updateRow(int row)
{
    if (!m_list || row < 0 || row >= int(m_list->rows().size()))
        return;
    const QRect rect = itemRect(m_list->itemOfRow(row)).translated(0, -verticalOffset());
    // The margin is the one paintEvent tests with. A smaller one would leave remains of the old
    // shadow or ring around the row.
    viewport()->update(rect.adjusted(-kRowBleed, -kRowBleed, kRowBleed, kRowBleed));
}

void ExpenseListView::prepareSlipsAfter(int rowWidth)
{
    // Once this paint is on screen, in a turn of its own: the slip of a selected row too, so that
    // the first row selected (a new expense, a click) draws no shadow while the user waits.
    if (rowWidth <= 0 || m_slipsQueued || m_delegate->slipsReady(rowWidth, this))
        return;
    // Several paints may come before the timer fires, and the flag lets only the first queue it.
    // It is cleared before the work, so a paint at another width can queue again. The timer has
    // this view as its context and does not fire once the view is gone.
    m_slipsQueued = true;
    QTimer::singleShot(0, this, [this, rowWidth] {
        m_slipsQueued = false;
        if (m_delegate)
            m_delegate->prepareSlips(rowWidth, this);
    });
}

void ExpenseListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Theme::color(Theme::paper, this));
    if (!m_list || !m_delegate || m_list->groups().empty())
        return;
    const int top = verticalOffset();
    const int bottom = top + viewport()->height();
    int item = itemAtY(top);
    if (item < 0)
        return;
    const int count = m_list->rowCount();
    // Stays 0 when no expense row is painted, and prepareSlipsAfter then does nothing.
    int rowWidth = 0;
    const bool marked = ListFocusMark::isShown(this);
    for (; item < count; ++item) {
        const QRect rect = itemRect(item);
        if (rect.top() >= bottom)
            break;
        const QRect shown = rect.translated(0, -top);
        // Only what the paint asks for: moving the selection draws two rows again, not the list.
        if (!event->rect().intersects(shown.adjusted(-kRowBleed, -kRowBleed, kRowBleed, kRowBleed)))
            continue;
        if (m_list->isHeader(item)) {
            const int group = m_list->groupOfItem(item);
            m_delegate->paintHeader(painter, shown, m_list->monthTitle(group), m_list->totalText(group), this);
        } else {
            const Expense& expense = m_list->expenseAt(item);
            rowWidth = shown.width();
            // paintRow leaves its font, pen and antialiasing set, so the painter is restored
            // before the next item.
            painter.save();
            m_delegate->paintRow(painter, shown, expense, this);
            painter.restore();
            if (marked && m_delegate->selectedID() == expense.id)
                m_delegate->paintFocus(painter, shown, this);
        }
    }
    prepareSlipsAfter(rowWidth);
    // The header of the month at the top, pinned.
    const QRect pinned = pinnedHeader();
    if (pinned.isEmpty())
        return;
    const int group = pinnedGroup();
    // Covers the gap below the header as well; paintHeader gets a rectangle without it, and
    // passing rows would show through there.
    painter.fillRect(pinned, Theme::color(Theme::paper, this));
    m_delegate->paintHeader(painter, pinned.adjusted(0, 0, 0, -ExpenseRowDelegate::kGap), m_list->monthTitle(group),
        m_list->totalText(group), this);
}

void ExpenseListView::keyPressEvent(QKeyEvent* event)
{
    // Tests whether there is a step, not its value, so a step of 0 is taken too.
    if (const std::optional<int> step
        = ListPaging::step(event, ListPaging::rowsPerPage(viewport()->height(), rowStride()))) {
        emit stepped(*step);
        event->accept();
        return;
    }
    // The keypad's own Delete carries KeypadModifier and should count as a plain one. With Shift
    // or Ctrl held the key goes on to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            emit deletePressed();
            event->accept();
            return;
        default:
            break;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void ExpenseListView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    viewport()->update();
    AccessibleRowList::announceLater(this);
}

void ExpenseListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

QString ExpenseListView::rowName(const QModelIndex& index) const
{
    if (!m_list || !m_delegate || m_list->isHeader(index.row()))
        return RowActions::rowName(index);
    return m_delegate->spokenRow(m_list->expenseAt(index.row()));
}

bool ExpenseListView::isRowSelected(const QModelIndex& index) const
{
    // isRowPressable comes first because it rules out null pointers and headers, for which there
    // is no expense to compare.
    return isRowPressable(index) && m_delegate->selectedID() == m_list->expenseAt(index.row()).id;
}

int ExpenseListView::chosenRow(const QAbstractItemView*) const
{
    const int row = m_list && m_delegate ? m_list->rowOf(m_delegate->selectedID()) : -1;
    // Answers with an item number, headers counted, unlike the expense row that rowOf finds.
    return row < 0 ? -1 : m_list->itemOfRow(row);
}

bool ExpenseListView::isRowPressable(const QModelIndex& index) const
{
    return m_list && m_delegate && index.isValid() && !m_list->isHeader(index.row());
}

void ExpenseListView::pressRow(const QModelIndex& index)
{
    // The signal carries an expense row, the numbering ensureRowVisible and updateRow take.
    if (isRowPressable(index))
        emit rowPressed(m_list->rowOfItem(index.row()));
}

// This and the three handlers below accept the event without calling the base class, which would
// otherwise move its own current index and send its own click signals.
void ExpenseListView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ExpenseListView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ExpenseListView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ExpenseListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

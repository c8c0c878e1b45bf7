/*
 * Moves the keyboard through a list's rows and the buttons drawn in them, and presses what it
 * stands on. m_row and m_part store the place; row() and part() check it against the model at each
 * call, so it still holds when rows come and go. Keys arrive in eventFilter and go to stepRow,
 * stepPage or stepPart, which store the new place and end in moved() to repaint, scroll and
 * announce it. The view needs its RowActions as soon as it has rows, since that says what can be
 * pressed.
 */
#include "RowFocus.h"

#include "Accessibility/AccessibleRows.h"
#include "ListFocusMark.h"
#include "Presses/ListPaging.h"
#include "Presses/PressKeys.h"
#include "Presses/RowActions.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

RowFocus::RowFocus(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
    // Qt runs the filter installed last first, so the mark sees a key before this filter consumes
    // it. Created before installEventFilter, it would miss the arrows handled here and not come
    // back with them. The view owns it.
    new ListFocusMark(view);
}

RowFocus* RowFocus::of(const QAbstractItemView* view)
{
    return view ? view->findChild<RowFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int RowFocus::rowCount() const
{
    return m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
}

// A pressable row with two buttons gives -1, 0, 1; a row with neither gives an empty list, which
// the steps pass over.
QList<int> RowFocus::stops(int row) const
{
    QList<int> result;
    const RowActions* actions = RowActions::of(m_view);
    if (row < 0 || row >= rowCount())
        return result;
    const QModelIndex index = m_view->model()->index(row, 0, m_view->rootIndex());
    const qsizetype buttons = actions->rowButtons(index, m_view->visualRect(index)).size();
    // The row itself comes first, to be read, also when only its buttons act.
    if (actions->isRowPressable(index) || buttons > 0)
        result.append(-1);
    for (int i = 0; i < buttons; ++i)
        result.append(i);
    return result;
}

int RowFocus::row() const
{
    const int count = rowCount();
    // The stored row may be gone or have lost its stops. The first row with a stop then stands in,
    // while m_row stays as it is.
    if (m_row >= 0 && m_row < count && !stops(m_row).isEmpty())
        return m_row;
    for (int row = 0; row < count; ++row) {
        if (!stops(row).isEmpty())
            return row;
    }
    return -1;
}

// -1 means the row itself but also no stop at all, so activate and paint check row() first.
int RowFocus::part() const
{
    const QList<int> here = stops(row());
    if (here.isEmpty())
        return -1;
    return here.contains(m_part) ? m_part : here.first();
}

void RowFocus::setCurrent(int row, int part)
{
    m_row = row;
    m_part = part;
    moved();
}

void RowFocus::toRow()
{
    if (part() < 0)
        return;
    m_row = row();
    m_part = -1;
    if (m_view->hasFocus())
        moved();
    else
        m_view->viewport()->update();
}

void RowFocus::toRowOf(QWidget* widget)
{
    if (RowFocus* focus = of(qobject_cast<QAbstractItemView*>(widget)))
        focus->toRow();
}

// `from` may lie just outside the list: Home passes -1 with delta 1 and End passes rowCount() with
// delta -1, so the first or last row is tried first. False means no row that way has a stop, and
// the place is unchanged.
bool RowFocus::stepRow(int from, int delta)
{
    for (int row = from + delta; row >= 0 && row < rowCount(); row += delta) {
        const QList<int> here = stops(row);
        if (here.isEmpty())
            continue;
        // Keep to the row itself or to the buttons, as on the row before.
        m_part = here.contains(m_part) ? m_part : here.first();
        m_row = row;
        moved();
        return true;
    }
    return false;
}

bool RowFocus::stepPage(int direction)
{
    const int current = row();
    if (current < 0)
        return false;
    // A screenful of what is in sight: the list's own viewport, or the part of a list as tall as its
    // rows that the page around it shows.
    const QModelIndex index = m_view->model()->index(current, 0, m_view->rootIndex());
    const int shown = m_view->viewport()->visibleRegion().boundingRect().height();
    const int rows = ListPaging::rowsPerPage(shown, m_view->visualRect(index).height());
    // With 20 rows, 5 to a page and the keyboard on row 3, Page Down aims at 8. The first search
    // starts from 7 so that 8 itself is tried, then 9 and on; the second tries 7, 6 and back. It
    // ends at row 3 at the latest, which has a stop.
    const int target = std::clamp(current + direction * rows, 0, rowCount() - 1);
    // The row a screenful away, else the nearest one beyond it with a stop, else the nearest short
    // of it.
    return stepRow(target - direction, direction) || stepRow(target, -direction);
}

bool RowFocus::stepPart(int delta)
{
    const QList<int> here = stops(row());
    // Steps by position in the list of stops, not by part number: on -1, 0, 1 with part 1, a step
    // right gives position 3 and is turned away. With no stops indexOf gives -1, and either step
    // is turned away too.
    const qsizetype at = here.indexOf(part()) + delta;
    if (at < 0 || at >= here.size())
        return false;
    m_row = row();
    m_part = here.at(at);
    moved();
    return true;
}

void RowFocus::activate()
{
    RowActions* actions = RowActions::of(m_view);
    const int current = row();
    if (current < 0)
        return;
    const QModelIndex index = m_view->model()->index(current, 0, m_view->rootIndex());
    if (part() < 0)
        actions->pressRow(index);
    else
        actions->pressButton(index, part());
}

void RowFocus::moved()
{
    m_view->viewport()->update();
    const int current = row();
    if (current < 0)
        return;
    const QModelIndex index = m_view->model()->index(current, 0, m_view->rootIndex());
    m_view->scrollTo(index);
    // A list as tall as its rows scrolls with the page around it.
    const QRect rect = m_view->visualRect(index);
    for (QWidget* up = m_view->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(m_view))
            continue;
        const QPoint centre = m_view->viewport()->mapTo(area->widget(), rect.center());
        // The margin counts from the row's centre: for a row 40 high it is 32, the whole row and
        // 12 pixels beyond.
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 12);
        break;
    }
    if (m_entering)
        AccessibleRowList::announceLater(m_view);
    else
        AccessibleRowList::announce(m_view, current, part());
}

void RowFocus::paint(QPainter& painter) const
{
    if (!ListFocusMark::isShown(m_view))
        return;
    const RowActions* actions = RowActions::of(m_view);
    const int current = row();
    if (current < 0)
        return;
    const QModelIndex index = m_view->model()->index(current, 0, m_view->rootIndex());
    const QRect rowRect = m_view->visualRect(index);
    const bool onRow = part() < 0;
    const QRect mark = onRow ? actions->focusRect(index, rowRect) : actions->rowButtons(index, rowRect).at(part()).rect;
    Shapes::focusRing(painter, QRectF(mark), onRow ? 10 : Theme::Radius::control, Theme::color(Theme::coin, m_view));
}

bool RowFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Coming back with Shift+Tab lands on the row's last stop.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QList<int> here = stops(row());
        if (!here.isEmpty() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            m_part = reason == Qt::TabFocusReason ? here.first() : here.last();
        m_row = row();
        // The list's own focus event comes after this: the row is said after it.
        m_entering = true;
        moved();
        m_entering = false;
        break;
    }
    case QEvent::FocusOut:
        m_view->viewport()->update();
        break;
    case QEvent::KeyRelease:
        // Space acts as it comes up (PressKeys), on the stop it went down on.
        if (auto* key = static_cast<QKeyEvent*>(event); Press::isPlainPressKey(key)) {
            // The place can change while the key is down, through setCurrent, toRow or the model.
            // The release then presses nothing, but is still consumed.
            if (Press::byKey(key, m_view) && m_pressedAt == std::pair(row(), part()))
                activate();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Press::isPlainPressKey(key)) {
            m_pressedAt = { row(), part() };
            if (Press::byKey(key, m_view))
                activate();
            return true;
        }
        // Keypad arrows carry KeypadModifier, and Shift+Tab comes as Key_Backtab with Shift held.
        // Both go on; other modifiers leave the key to the list.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier && !(modifiers == Qt::ShiftModifier && key->key() == Qt::Key_Backtab))
            break;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            stepRow(row(), key->key() == Qt::Key_Down ? 1 : -1);
            // Consumed even when there was no row to step to, so the view's own key handling does
            // not act on it.
            return true;
        case Qt::Key_Home:
            stepRow(-1, 1);
            return true;
        case Qt::Key_End:
            stepRow(rowCount(), -1);
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            stepPage(key->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Left:
            stepPart(key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Past the row's last stop the keyboard leaves the list as usual.
            return stepPart(key->key() == Qt::Key_Tab ? 1 : -1);
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

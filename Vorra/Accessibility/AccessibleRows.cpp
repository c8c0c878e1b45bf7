/*
 * Presents an item view whose rows and buttons are painted, not widgets, as a tree of list, rows
 * and buttons. AccessibleRowList makes a RowItem when a row is asked for, and that makes a
 * RowButton for each button asked for; both hold just the view and their numbers, and read names,
 * places and states anew through RowActions at each question. The list drops its rows when the
 * model changes shape, as the numbers may then mean other rows. Presses are queued on the view,
 * and announce() tells of the keyboard's place, where part -1 is the row itself and part 0 its
 * first button.
 */
#include "AccessibleRows.h"

#include "BusEvents.h"
#include "KeyboardPlaces.h"
#include "Presses/RowActions.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QWindow>

namespace {

// Turns a row number into the index of its first column under the view's root. A null view, a view
// without a model and a row out of range give an invalid index, which is how the interfaces below
// learn that their row is gone.
QModelIndex indexOf(const QAbstractItemView* view, int row)
{
    if (!view || !view->model() || row < 0 || row >= view->model()->rowCount(view->rootIndex()))
        return {};
    return view->model()->index(row, 0, view->rootIndex());
}

// Item rectangles count from the viewport, not from the view with its frame and headers, so the
// viewport does the mapping: a rectangle at (0, 40) in a viewport at (500, 300) on the screen
// lands at (500, 340), its size unchanged.
QRect globalRect(const QAbstractItemView* view, const QRect& rect)
{
    return QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// Whether the keyboard is on this stop of the row (-1: the row itself).
bool isFocused(const QAbstractItemView* view, int row, int part)
{
    if (!view->hasFocus())
        return false;
    // Exactly one stop matches: with the keyboard on part 1 of row 3, the second button of that
    // row is focused and the row itself, asked for as -1, is not.
    if (const RowPlace* focus = RowPlace::of(view))
        return focus->row() == row && focus->part() == part;
    // A list without stops of its own is on its chosen row.
    return part < 0 && RowActions::of(view)->isRowSelected(indexOf(view, row));
}

// One painted button of a row, known by its row and its place among the buttons the row has now.
// It keeps no copy of the button, so a changed name or a scrolled rectangle shows in the next
// answer.
class RowButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowButton(QAbstractItemView* view, int row, int button)
        : m_view(view)
        , m_row(row)
        , m_button(button)
    {
    }

    // The order matters: buttons() uses the view and the actions unchecked, so both are tested
    // first. A row that has come to show fewer buttons makes the surplus ones invalid.
    bool isValid() const override { return m_view && actions() && m_button < buttons().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Asked for through the list, so that the row is made again if it had been dropped.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_view.data());
        return list ? list->child(m_row) : nullptr;
    }
    // Null unless the button's menu is visible. The button thus has a child, and counts as
    // expanded, just while its menu is open.
    QMenu* menu() const
    {
        QMenu* open = actions() ? actions()->openMenu(indexOf(m_view, m_row), m_button) : nullptr;
        return open && open->isVisible() ? open : nullptr;
    }
    int childCount() const override { return menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && menu() && child->object() == menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? buttons().at(m_button).name : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return isValid() ? globalRect(m_view, buttons().at(m_button).rect) : QRect(); }
    QAccessible::Role role() const override
    {
        return isValid() && buttons().at(m_button).opensMenu ? QAccessible::ButtonMenu : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = m_view->focusPolicy() != Qt::NoFocus;
        state.focused = isFocused(m_view, m_row, m_button);
        // A button partly in view is not offscreen: in a viewport 300 high, one starting at 290
        // still counts as shown, one starting at 300 does not.
        state.offscreen = !m_view->viewport()->rect().intersects(buttons().at(m_button).rect);
        state.disabled = !m_view->isEnabled();
        if (buttons().at(m_button).opensMenu) {
            state.hasPopup = true;
            state.expanded = menu() != nullptr;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!isValid() || !m_view->isEnabled())
            return {};
        return { buttons().at(m_button).opensMenu ? showMenuAction() : pressAction() };
    }
    void doAction(const QString& action) override
    {
        // This one test turns down an unknown name, a button that is gone and a disabled view,
        // since actionNames() is empty for the last two.
        if (!actionNames().contains(action))
            return;
        // After the request is answered: a menu may run its own event loop. A menu asked for again
        // while it is open closes.
        QMetaObject::invokeMethod(
            m_view.data(),
            [view = m_view.data(), row = m_row, button = m_button, open = QPointer<QMenu>(menu())] {
                if (open)
                    open->close();
                else
                    RowActions::of(view)->pressButton(indexOf(view, row), button);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Null once the row is gone, so a caller that tests it has tested the index too.
    RowActions* actions() const { return indexOf(m_view, m_row).isValid() ? RowActions::of(m_view) : nullptr; }
    QList<RowActions::Button> buttons() const
    {
        // The buttons are laid out within the row's present rectangle, hence a fresh visualRect()
        // at each call. The caller must have checked actions() first.
        const QModelIndex index = indexOf(m_view, m_row);
        return actions()->rowButtons(index, m_view->visualRect(index));
    }

    QPointer<QAbstractItemView> m_view;
    int m_row;
    int m_button;
};

// One row of the list, known by its number, with its painted buttons as children. It can be valid
// yet offer no action, when the row itself cannot be pressed but its buttons can.
class RowItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowItem(QAbstractItemView* view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_view && indexOf(m_view, m_row).isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override
    {
        // A button's child index is also its part number in isFocused(). When the keyboard is on
        // the row itself, no part matches and the result is null.
        for (int i = 0; i < childCount(); ++i) {
            if (isFocused(m_view, m_row, i))
                return child(i);
        }
        return nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* button = child(i);
            if (button && button->rect().contains(x, y))
                return button;
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    int childCount() const override
    {
        if (!isValid())
            return 0;
        const QModelIndex index = indexOf(m_view, m_row);
        return int(RowActions::of(m_view)->rowButtons(index, m_view->visualRect(index)).size());
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The range was checked against the buttons the row has now, so a button kept from when
        // the row had more is not handed out.
        return m_buttons.of(index, [&] { return new RowButton(m_view, m_row, index); });
    }
    // Knows just the buttons already made through child(); others give -1.
    int indexOfChild(const QAccessibleInterface* child) const override { return m_buttons.keyOf(child).value_or(-1); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? RowActions::of(m_view)->rowName(indexOf(m_view, m_row))
                                                   : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        return isValid() ? globalRect(m_view, m_view->visualRect(indexOf(m_view, m_row))) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex index = indexOf(m_view, m_row);
        const RowActions* actions = RowActions::of(m_view);
        state.selectable = actions->isRowPressable(index);
        state.selected = actions->isRowSelected(index);
        // A row the keyboard stops at: one to press, or one whose buttons follow it.
        const bool stop = state.selectable
            || (RowPlace::of(m_view) && !actions->rowButtons(index, m_view->visualRect(index)).isEmpty());
        state.focusable = stop && m_view->focusPolicy() != Qt::NoFocus;
        // False while one of the row's buttons has the keyboard; focusChild() then names that
        // button.
        state.focused = isFocused(m_view, m_row, -1);
        state.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index));
        state.disabled = !m_view->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!isValid() || !m_view->isEnabled() || !RowActions::of(m_view)->isRowPressable(indexOf(m_view, m_row)))
            return {};
        return { pressAction() };
    }
    void doAction(const QString& action) override
    {
        if (!actionNames().contains(action))
            return;
        // The row number becomes an index when the call runs, not at the request, so no index is
        // kept across a change of the model.
        QMetaObject::invokeMethod(
            m_view.data(), [view = m_view.data(), row = m_row] { RowActions::of(view)->pressRow(indexOf(view, row)); },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAbstractItemView> m_view;
    int m_row;
    mutable AccessibleChildren<int> m_buttons;
};

} // namespace

AccessibleRowList::AccessibleRowList(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

// Deleting the watcher ends the connections whose lambdas hold this list; a model that outlives it
// would otherwise call into a deleted object.
AccessibleRowList::~AccessibleRowList()
{
    dropItems();
    delete m_watcher;
}

// Any one sign is enough: the view paints its own rows, its delegate does, or it keeps a keyboard
// place within rows. The view must not be null.
bool AccessibleRowList::isPaintedList(const QAbstractItemView* view)
{
    return dynamic_cast<const RowActions*>(view) || dynamic_cast<const RowActions*>(view->itemDelegate())
        || RowPlace::of(view);
}

QAbstractItemView* AccessibleRowList::view() const
{
    // The cast holds because the constructor takes nothing but an item view.
    return static_cast<QAbstractItemView*>(widget());
}

// Ties the list to the model the view has at the moment. It runs from childCount(), and so before
// child() hands out a row, which is how a model exchanged under the view is noticed without a
// signal for it.
void AccessibleRowList::watch() const
{
    QAbstractItemModel* model = view()->model();
    if (model == m_model && m_watcher)
        return;
    const_cast<AccessibleRowList*>(this)->dropItems();
    delete m_watcher;
    m_model = model;
    if (!model)
        return;
    // One object receives the five connections, so deleting it cuts them together when the model
    // is exchanged. As the view's child it does not outlive the view.
    m_watcher = new QObject(view());
    // Rows are dropped, not renumbered: after an insertion at row 0, the item made for row 2 would
    // speak for what had been row 1. Changed data needs no connection, since the items keep none
    // of it.
    auto drop = [this] { const_cast<AccessibleRowList*>(this)->dropItems(); };
    QObject::connect(model, &QAbstractItemModel::modelReset, m_watcher, drop);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, m_watcher, drop);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, m_watcher, drop);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, m_watcher, drop);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, m_watcher, drop);
}

void AccessibleRowList::dropItems()
{
    m_items.drop();
}

QAccessible::Role AccessibleRowList::role() const
{
    return QAccessible::List;
}

int AccessibleRowList::childCount() const
{
    watch();
    return m_model ? m_model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* AccessibleRowList::child(int index) const
{
    // childCount() comes before the lookup for more than the range: it also clears out the rows of
    // a former model.
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_items.of(index, [&] { return new RowItem(view(), index); });
}

int AccessibleRowList::indexOfChild(const QAccessibleInterface* child) const
{
    return m_items.keyOf(child).value_or(-1);
}

QAccessibleInterface* AccessibleRowList::childAt(int x, int y) const
{
    // The point is in screen coordinates, indexAt() wants the viewport's. Empty space below the
    // last row gives an invalid index and so no child.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* AccessibleRowList::focusChild() const
{
    if (!view()->hasFocus())
        return nullptr;
    if (const RowPlace* focus = RowPlace::of(view())) {
        // A place at row 2, part 0 gives the first button of row 2; at part -1, the row. A row out
        // of range gives null.
        QAccessibleInterface* row = child(focus->row());
        return row && focus->part() >= 0 ? row->child(focus->part()) : row;
    }
    // A list without stops of its own is on its chosen row.
    return child(RowActions::of(view())->chosenRow(view()));
}

// Tells assistive technology that the keyboard is at this row or, with a part of 0 or more, at
// that button. It does nothing while no such technology is active, so no interfaces are built for
// nobody, nor while the view lacks the focus.
void AccessibleRowList::announce(QAbstractItemView* view, int row, int part)
{
    if (!QAccessible::isActive() || !view || !view->hasFocus())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* item = list ? list->child(row) : nullptr;
    // A part the row does not have gives null, and then nothing at all is told.
    QAccessibleInterface* target = item && part >= 0 ? item->child(part) : item;
    if (!target)
        return;
    QAccessibleEvent focus(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    // The selection belongs to the row, so its event names the row even when the focus went to one
    // of its buttons.
    if (item->state().selected) {
        QAccessibleEvent selected(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selected);
        BusEvents::selectionChanged(list);
    }
    BusEvents::activeDescendantChanged(list, target);
}

// Announces on a later turn of the event loop, when the change under way has finished. The place
// is read then, not at the call: asked for at row 2 and moved on to row 5 before the loop turns,
// it announces row 5.
void AccessibleRowList::announceLater(QAbstractItemView* view)
{
    if (!QAccessible::isActive())
        return;
    // With the view as context, the call is discarded if the view is destroyed first, so the
    // captured pointer is not used after that.
    QMetaObject::invokeMethod(
        view,
        [view] {
            if (!view->hasFocus())
                return;
            if (const RowPlace* focus = RowPlace::of(view))
                announce(view, focus->row(), focus->part());
            else
                announce(view, RowActions::of(view)->chosenRow(view));
        },
        Qt::QueuedConnection);
}

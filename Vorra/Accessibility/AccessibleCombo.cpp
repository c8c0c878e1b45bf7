/*
 * Presents a combo box to assistive technology as a tree: the combo box, its pop-up list as the
 * one child, and an item for each choice. Items are made when first asked for and kept by row in
 * the list; each holds just the combo box and its row, so names, states and places are read afresh
 * at each request. Opening, closing and choosing are queued to the combo box with a guarded
 * pointer, and their conditions are tested when they run, since things may have changed by then.
 * An item's press and the table's row selection both end in choose.
 */
#include "AccessibleCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWindow>

namespace {

// Only the corner is mapped to the screen; the size is carried over, so an empty rectangle stays
// empty.
QRect comboGlobalRect(const QWidget* widget, const QRect& rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

// One choice of a combo box's list.
class ComboItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The row is fixed for the item's life. When the choices change, the same item speaks for
    // whatever choice then stands at that row.
    ComboItem(QComboBox* combo, int row)
        : m_combo(combo)
        , m_row(row)
    {
    }

    // The list keeps an item after its row is gone: with 3 choices left, the item of row 3 is
    // invalid, and it is valid again once a fourth is added. Negative rows need no test here, as
    // AccessibleComboList::child makes no item for them.
    bool isValid() const override { return m_combo && m_row < m_combo->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_combo ? m_combo->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_combo ? QAccessible::queryAccessibleInterface(m_combo->view()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_combo->itemText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    // visualRect answers in the viewport's coordinates, so the viewport has to do the mapping, not
    // the view around it.
    QRect rect() const override { return isValid() ? comboGlobalRect(m_combo->view()->viewport(), placed()) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // The helpers index, placed and enabled use m_combo without a test of their own, so
        // whatever calls them has to come after this one.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        QAbstractItemView* view = m_combo->view();
        const bool shown = view->isVisible();
        state.selectable = true;
        // Selected follows the combo box and focused follows the list, so they can be two rows:
        // with choice 2 taken and the list's current index on row 4, row 2 is selected and row 4
        // focused.
        state.selected = m_row == m_combo->currentIndex();
        state.focusable = true;
        state.focused = shown && view->hasFocus() && view->currentIndex().row() == m_row;
        state.invisible = !shown;
        // A row scrolled out of view has its rectangle outside the viewport's, and so does not
        // intersect it.
        state.offscreen = !shown || !view->viewport()->rect().intersects(placed());
        state.disabled = !enabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the pointer turns into void*, as the second base class lies at
        // another address than the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && enabled() ? QStringList { pressAction() } : QStringList();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid() && enabled())
            AccessibleComboList::choose(m_combo, m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex index() const
    {
        // The column and root are the combo box's own, so a model with several columns or a tree
        // gives the index whose text the combo box shows.
        return m_combo->model()->index(m_row, m_combo->modelColumn(), m_combo->rootModelIndex());
    }
    // Where the row lies in the list's viewport.
    QRect placed() const { return m_combo->view()->visualRect(index()); }
    // A choice is refused for either of two reasons: the whole combo box is disabled, or the
    // model's flags disable this row alone.
    bool enabled() const { return m_combo->isEnabled() && (m_combo->model()->flags(index()) & Qt::ItemIsEnabled); }

    // Turns null when the combo box is destroyed, which makes an item still held by someone
    // invalid.
    QPointer<QComboBox> m_combo;
    int m_row;
};

} // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

QComboBox* AccessibleComboBox::combo() const
{
    // The constructor takes nothing but a QComboBox, so the cast needs no check.
    return static_cast<QComboBox*>(widget());
}

void* AccessibleComboBox::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleComboBox::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return combo()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleComboBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = combo()->view()->isVisible();
    state.collapsed = !state.expanded;
    state.editable = combo()->isEditable();
    return state;
}

int AccessibleComboBox::childCount() const
{
    return 1;
}

QAccessibleInterface* AccessibleComboBox::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const
{
    // Compared by the object behind the interface. An item of the list has no object, so it is not
    // taken for a child of the combo box.
    return child && child->object() == combo()->view() ? 0 : -1;
}

QStringList AccessibleComboBox::actionNames() const
{
    QStringList names;
    if (combo()->isEnabled())
        names << showMenuAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleComboBox::doAction(const QString& action)
{
    // Actions not handled here go to the base class before the enabled test, which is only for
    // opening and closing.
    if (action != showMenuAction() && action != pressAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (!combo()->isEnabled())
        return;
    QMetaObject::invokeMethod(
        combo(),
        [combo = QPointer<QComboBox>(combo())] {
            if (!combo)
                return;
            // Whether to open or close is decided when the call runs, not when it was asked for:
            // two requests queued in a row on a closed pop-up open it and close it again.
            if (combo->view()->isVisible()) {
                combo->hidePopup();
            } else {
                combo->setFocus(Qt::MouseFocusReason);
                combo->showPopup();
            }
        },
        Qt::QueuedConnection);
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString&) const
{
    return {};
}

void AccessibleComboBox::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleComboBox::text(int startOffset, int endOffset) const
{
    const QString shown = combo()->currentText();
    // A negative end or one past the text means the end of the text: of "Monday", 2 to -1 gives
    // "nday". The end is settled first because it is the upper bound the start is clamped to, so a
    // start of 9 becomes 6 and gives an empty text.
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = int(shown.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int AccessibleComboBox::characterCount() const
{
    return int(combo()->currentText().size());
}

QRect AccessibleComboBox::characterRect(int) const
{
    return {};
}

int AccessibleComboBox::offsetAtPoint(const QPoint&) const
{
    return -1;
}

QString AccessibleComboBox::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

AccessibleComboList::AccessibleComboList(QAbstractItemView* view, QComboBox* combo)
    : QAccessibleWidget(view, QAccessible::List)
    , m_combo(combo)
{
}

QComboBox* AccessibleComboList::comboOf(const QAbstractItemView* view)
{
    // The list lies in the pop-up's frame, whose parent is the combo box.
    QWidget* popup = view ? view->parentWidget() : nullptr;
    // The frame is a private class of Qt with no public header to cast to, so it is known by its
    // class name. A view lying anywhere else gives null.
    if (!popup || !popup->inherits("QComboBoxPrivateContainer"))
        return nullptr;
    return qobject_cast<QComboBox*>(popup->parentWidget());
}

void AccessibleComboList::choose(QComboBox* combo, int row)
{
    // As a click on the row: the combo box shows the choice, its pop-up closes and the focus it
    // gives back finds the new value, then the choice is reported.
    QMetaObject::invokeMethod(
        combo,
        [combo = QPointer<QComboBox>(combo), row] {
            // The row is tested here and not by the caller, since choices may be removed or the
            // combo box disabled while the call waits in the queue.
            if (!combo || row < 0 || row >= combo->count() || !combo->isEnabled())
                return;
            combo->setCurrentIndex(row);
            if (combo->view()->isVisible())
                combo->hidePopup();
            // setCurrentIndex does not emit activated, which Qt keeps for a choice the user makes,
            // so it is emitted by hand, also when the row was already the current one.
            emit combo->activated(row);
            emit combo->textActivated(combo->itemText(row));
        },
        Qt::QueuedConnection);
}

void AccessibleComboList::announceOpened(QComboBox* combo)
{
    if (!QAccessible::isActive())
        return;
    QMetaObject::invokeMethod(
        combo,
        [combo = QPointer<QComboBox>(combo)] {
            if (!combo || !combo->view()->isVisible())
                return;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
            // With no current row the index gives -1, for which child returns null, and nothing is
            // said.
            QAccessibleInterface* current = list ? list->child(combo->view()->currentIndex().row()) : nullptr;
            if (!current)
                return;
            QAccessibleEvent focus(current, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

QAbstractItemView* AccessibleComboList::view() const
{
    return static_cast<QAbstractItemView*>(widget());
}

void* AccessibleComboList::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleComboList::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && m_combo) {
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(m_combo.data());
        return combo ? combo->text(QAccessible::Name) : QString();
    }
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* AccessibleComboList::parent() const
{
    // The pop-up's frame between the list and the combo box is passed over, so that going up
    // agrees with AccessibleComboBox::child going down.
    return m_combo ? QAccessible::queryAccessibleInterface(m_combo.data()) : QAccessibleWidget::parent();
}

int AccessibleComboList::childCount() const
{
    return rowCount();
}

int AccessibleComboList::rowCount() const
{
    return m_combo ? m_combo->count() : 0;
}

QAccessibleInterface* AccessibleComboList::child(int index) const
{
    if (!m_combo || index < 0 || index >= rowCount())
        return nullptr;
    // The cache makes the item once for each row and returns the same one afterwards, so its id
    // stays the same for the screen reader.
    return m_items.of(index, [&] { return new ComboItem(m_combo, index); });
}

int AccessibleComboList::indexOfChild(const QAccessibleInterface* child) const
{
    const int row = m_items.keyOf(child).value_or(-1);
    // The cache still knows items whose rows were removed: after 5 choices shrink to 3, the item
    // of row 4 is no child and gives -1.
    return row < rowCount() ? row : -1;
}

QAccessibleInterface* AccessibleComboList::focusChild() const
{
    return view()->hasFocus() ? child(view()->currentIndex().row()) : nullptr;
}

QAccessibleInterface* AccessibleComboList::childAt(int x, int y) const
{
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* AccessibleComboList::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int AccessibleComboList::selectedCellCount() const
{
    return selectedRowCount();
}

int AccessibleComboList::selectedRowCount() const
{
    return m_combo && m_combo->currentIndex() >= 0 ? 1 : 0;
}

QList<QAccessibleInterface*> AccessibleComboList::selectedCells() const
{
    QAccessibleInterface* chosen = m_combo ? child(m_combo->currentIndex()) : nullptr;
    return chosen ? QList<QAccessibleInterface*> { chosen } : QList<QAccessibleInterface*> {};
}

QList<int> AccessibleComboList::selectedRows() const
{
    return selectedRowCount() ? QList<int> { m_combo->currentIndex() } : QList<int> {};
}

bool AccessibleComboList::isRowSelected(int row) const
{
    // Without the test for a negative row, -1 would count as selected whenever the combo box has
    // no choice, as its current index is then -1 too.
    return m_combo && row >= 0 && row == m_combo->currentIndex();
}

bool AccessibleComboList::selectRow(int row)
{
    QAccessibleInterface* item = child(row);
    if (!item || item->state().disabled)
        return false;
    choose(m_combo, row);
    // True means that the choice was accepted and queued; the combo box still shows the old one at
    // this moment.
    return true;
}

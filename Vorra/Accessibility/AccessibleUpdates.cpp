#include "AccessibleUpdates.h"

#include "AccessibleDayGrid.h"
#include "BusEvents.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace {

// The handler installed before (a test's), which takes the events in the bridge's place.
QAccessible::UpdateHandler& handlerBefore()
{
    static QAccessible::UpdateHandler before = nullptr;
    return before;
}

void sift(QAccessibleEvent* event);

void passOn(QAccessibleEvent* event)
{
    if (QAccessible::UpdateHandler before = handlerBefore()) {
        before(event);
        return;
    }
    // Qt's tables took a change of their model in before it came here: sent on again, they would
    // take it in twice (and the bridge of Qt 6.4 sends nothing for it).
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // Qt hands an update to the platform's bridge while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(sift);
}

// Whether a combo box's list is open, without making the list (QComboBox::view() would).
bool listIsOpen(const QComboBox* combo)
{
    for (const QObject* child : combo->children()) {
        if (child->inherits("QComboBoxPrivateContainer"))
            return static_cast<const QWidget*>(child)->isVisible();
    }
    return false;
}

bool isWhereThePersonIs(const QComboBox* combo)
{
    const QWidget* focus = QApplication::focusWidget();
    return listIsOpen(combo) || (focus && (focus == combo || combo->isAncestorOf(focus)));
}

// A button whose check mark is told as its selection (a tab of the rail or of the settings window):
// the bridge would tell its change as "checked", read from a state that has no check mark, and so
// say the tab chosen was not. It is told as what it is, the tab selected or no longer selected.
bool toldAsSelection(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::StateChanged
        || !static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked || !event->object())
        return false;
    QAccessibleInterface* changed = event->accessibleInterface();
    if (!changed)
        return false;
    const QAccessible::State state = changed->state();
    if (!state.selectable || state.checkable)
        return false;
    QAccessibleEvent selection(
        event->object(), state.selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    passOn(&selection);
    return true;
}

// A name or description given to a widget that has never been on screen (one being built, or a
// spare kept hidden until it is needed): nothing has read it yet, and it is read when it shows.
bool saysNothingYet(const QAccessibleEvent* event)
{
    if (event->type() != QAccessible::NameChanged && event->type() != QAccessible::DescriptionChanged)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(event->object());
    // A widget is made ready for the screen the first time it is shown, never before.
    return widget && !widget->testAttribute(Qt::WA_WState_Created);
}

constexpr char kDayOwed[] = "vorraDayFocusOwed";

// Tells of the day a calendar's keys are on as the focus, while its table of days has the keyboard.
void tellDayFocus(QAbstractItemView* view)
{
    view->setProperty(kDayOwed, false);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* day = grid && view->isVisible() ? grid->focusChild() : nullptr;
    if (!day)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(grid->indexOfChild(day));
    passOn(&focus);
}

// A calendar's table of days: Qt tells of the focus on a day as the calendar's keys move, also while
// the calendar is set up out of sight before it opens and on the way through a page it then turns
// from (a day of the next month, before that month shows), and of the table itself as it takes the
// keyboard; a page turned (its name told) may leave the keys on the same cell, now another day. Each
// is taken as a sign that the focus may have moved, and the focus Qt tells of is not told: once the
// calendar has settled, a turn of the event loop later, the day the keys are on is told as the focus,
// once, while the table has the keyboard.
bool focusInDayGrid(const QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::NameChanged)
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(event->object());
    if (!view || !AccessibleDayGrid::isDayGrid(view))
        return false;
    if (!view->property(kDayOwed).toBool()) {
        view->setProperty(kDayOwed, true);
        QMetaObject::invokeMethod(
            view, [view] { tellDayFocus(view); }, Qt::QueuedConnection);
    }
    return event->type() == QAccessible::Focus;
}

// Qt's own events of the days selected in a calendar's table: its cells tell their selection
// themselves, with everything else they say (AccessibleDayGrid::tellChanges), where Qt leaves out a
// day it no longer takes.
bool selectionInDayGrid(const QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    return (type == QAccessible::Selection || type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove)
        && AccessibleDayGrid::isDayGrid(event->object());
}

void sift(QAccessibleEvent* event)
{
    if (saysNothingYet(event) || toldAsSelection(event) || focusInDayGrid(event) || selectionInDayGrid(event))
        return;
    auto* combo = event->type() == QAccessible::ValueChanged ? qobject_cast<QComboBox*>(event->object()) : nullptr;
    if (!combo) {
        passOn(event);
        return;
    }
    if (!isWhereThePersonIs(combo))
        return;
    passOn(event);
    const QString value = combo->currentText();
    if (!listIsOpen(combo) && !value.isEmpty())
        BusEvents::announce(QAccessible::queryAccessibleInterface(combo), value);
}

} // namespace

namespace AccessibleUpdates {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    handlerBefore() = QAccessible::installUpdateHandler(sift);
}

} // namespace AccessibleUpdates

/*
 * Answers assistive technology for one QAction shown in menus or a menu bar. The action supplies
 * the text, the shortcut and the checked state, while place, window, parent and focus come from
 * the menu or bar that owner() finds afresh at each call, so the answers follow the action when
 * another of its menus opens. The action is held weakly: once it is deleted, or no menu holds it,
 * the item turns invalid. Of the names actionNames() gives, doAction() queues a press but opens or
 * closes a submenu at once.
 */
#include "AccessibleMenuItem.h"

#include "Presses/LastPressed.h"
#include "Presses/Refusals.h"
#include "Theme/PlainText.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

// An action can also be tied to objects that are no menu, such as a tool bar or a button. The cast
// in owner() rests on this test.
bool isMenuOrBar(const QObject* object)
{
    return qobject_cast<const QMenu*>(object) || qobject_cast<const QMenuBar*>(object);
}

} // namespace

AccessibleMenuItem::AccessibleMenuItem(QAction* action)
    : m_action(action)
{
}

bool AccessibleMenuItem::isInMenu(const QAction* action)
{
    const QList<QObject*> shownIn = action->associatedObjects();
    return std::any_of(shownIn.begin(), shownIn.end(), isMenuOrBar);
}

QWidget* AccessibleMenuItem::owner() const
{
    if (!m_action)
        return nullptr;
    // Kept for when no holder is visible, so that an item of a closed menu still has a parent and
    // stays valid. With menus A and B holding the action in that order, A is returned while both
    // are closed, and B while B alone is open.
    QWidget* first = nullptr;
    for (QObject* object : m_action->associatedObjects()) {
        if (!isMenuOrBar(object))
            continue;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isVisible())
            return widget;
        if (!first)
            first = widget;
    }
    return first;
}

bool AccessibleMenuItem::isValid() const
{
    return m_action && owner();
}

QObject* AccessibleMenuItem::object() const
{
    return m_action;
}

QWindow* AccessibleMenuItem::window() const
{
    QWidget* own = owner();
    if (!own)
        return nullptr;
    // A menu bar set inside a window usually has no native window of its own; the handle then
    // comes from its nearest native ancestor.
    if (QWindow* handle = own->windowHandle())
        return handle;
    const QWidget* nativeParent = own->nativeParentWidget();
    return nativeParent ? nativeParent->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::childAt(int x, int y) const
{
    QAccessibleInterface* submenu = child(0);
    return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::parent() const
{
    return QAccessible::queryAccessibleInterface(owner());
}

int AccessibleMenuItem::childCount() const
{
    return m_action && m_action->menu() ? 1 : 0;
}

QAccessibleInterface* AccessibleMenuItem::child(int index) const
{
    return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                                      : nullptr;
}

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface* child) const
{
    return child && m_action && child->object() == m_action->menu() ? 0 : -1;
}

QString AccessibleMenuItem::text(QAccessible::Text t) const
{
    if (!m_action)
        return {};
    switch (t) {
    case QAccessible::Name:
        return withoutMnemonics(m_action->text());
    case QAccessible::Accelerator:
        return m_action->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

QRect AccessibleMenuItem::rect() const
{
    QWidget* own = owner();
    QRect rect;
    if (auto* bar = qobject_cast<QMenuBar*>(own))
        rect = bar->actionGeometry(m_action);
    else if (auto* menu = qobject_cast<QMenu*>(own))
        rect = menu->actionGeometry(m_action);
    else
        return {};
    // actionGeometry() counts from the owner's corner, and the caller needs screen coordinates: an
    // item at (0, 24) in a menu at (300, 200) is reported at (300, 224).
    return rect.translated(own->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleMenuItem::role() const
{
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const
{
    QAccessible::State state;
    QWidget* own = owner();
    if (!m_action || !own) {
        state.invalid = true;
        return state;
    }
    state.invisible = !own->testAttribute(Qt::WA_WState_Visible) || !m_action->isVisible();
    // An action is no widget and cannot hold the keyboard focus, so the item its menu or bar has
    // active counts as focused.
    if (auto* menu = qobject_cast<QMenu*>(own))
        state.focused = menu->activeAction() == m_action;
    else if (auto* bar = qobject_cast<QMenuBar*>(own))
        state.focused = bar->activeAction() == m_action;
    state.disabled = m_action->isSeparator() || !m_action->isEnabled();
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    if (m_action->menu()) {
        state.hasPopup = true;
        state.expanded = m_action->menu()->isVisible();
    }
    return state;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleMenuItem::actionNames() const
{
    // A disabled item still lists its name here; doAction() is where it is turned down.
    if (!m_action || m_action->isSeparator())
        return {};
    return { m_action->menu() ? showMenuAction() : pressAction() };
}

void AccessibleMenuItem::doAction(const QString& action)
{
    if (!m_action || !m_action->isEnabled())
        return;
    // The queued call captures a weak pointer to the action and nothing of this interface, which
    // may be gone by the time it runs.
    if (action == pressAction() && !m_action->menu()) {
        // As a choice with the pointer would be: not past text a box of the window refuses.
        QMetaObject::invokeMethod(
            m_action,
            [action = m_action] {
                QWidget* focus = QApplication::focusWidget();
                const QWidget* window = focus ? focus->window() : QApplication::activeWindow();
                if (!action || (window && Refusals::stopsPress(action, window)))
                    return;
                // Noted before the trigger, whose handlers may run at once and open a dialog
                // before trigger() returns.
                LastPressed::note(action);
                action->trigger();
            },
            Qt::QueuedConnection);
        return;
    }
    if (action != showMenuAction() || !m_action->menu())
        return;
    QMenu* submenu = m_action->menu();
    // The one action name serves both ways: asked for while the submenu is open, it closes it.
    if (submenu->isVisible()) {
        submenu->hide();
        return;
    }
    // The menu opens from what holds the item pressed: the menu bar, or the control its menu opened from.
    LastPressed::note(owner());
    if (auto* bar = qobject_cast<QMenuBar*>(owner())) {
        bar->setActiveAction(m_action);
    } else if (auto* menu = qobject_cast<QMenu*>(owner())) {
        menu->setActiveAction(m_action);
    }
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& action) const
{
    if (!m_action || action != pressAction() || m_action->shortcut().isEmpty())
        return {};
    return { m_action->shortcut().toString(QKeySequence::NativeText) };
}

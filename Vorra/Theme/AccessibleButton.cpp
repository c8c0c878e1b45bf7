/*
 * Describes buttons, and other widgets that can be pressed, to assistive technology. The role is
 * worked out afresh on each call from the widget as it stands, and the state and the offered
 * actions follow from it. While a button's menu is visible it counts as one more child, after the
 * button's own. Actions are queued, so the request returns before the click or the menu runs.
 */
#include "AccessibleButton.h"

#include "Accessible.h"
#include "PlainText.h"
#include "Pressable.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

AccessibleButton::AccessibleButton(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QAbstractButton* AccessibleButton::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QMenu* AccessibleButton::menu() const
{
    if (const auto* tool = qobject_cast<const QToolButton*>(object()))
        return tool->menu();
    if (const auto* push = qobject_cast<const QPushButton*>(object()))
        return push->menu();
    return nullptr;
}

QMenu* AccessibleButton::openMenu() const
{
    QMenu* shown = menu();
    return shown && shown->isVisible() ? shown : nullptr;
}

// A split button has one part that clicks and another that opens the menu, so having a menu
// doesn't make it a plain menu button.
bool AccessibleButton::isSplit() const
{
    const auto* tool = qobject_cast<const QToolButton*>(object());
    return tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup;
}

// The order matters: a role set explicitly wins, then a menu, and radio buttons are tested before
// checkable ones because they are checkable too and would otherwise be reported as check boxes.
QAccessible::Role AccessibleButton::role() const
{
    if (const auto role = Accessible::explicitRole(widget()))
        return *role;
    if (menu() && !isSplit())
        return QAccessible::ButtonMenu;
    if (qobject_cast<const QRadioButton*>(object()))
        return QAccessible::RadioButton;
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* b = button();
    switch (role()) {
    case QAccessible::PageTab:
    case QAccessible::ListItem:
        // Tabs and list items report the checked button as selected, not as checked.
        state.selectable = true;
        state.selected = b->isChecked();
        break;
    case QAccessible::ButtonMenu:
        break;
    default:
        if (b->isCheckable()) {
            state.checkable = true;
            state.checked = b->isChecked();
        }
        break;
    }
    if (menu()) {
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = openMenu() != nullptr;
    }
    state.pressed = b->isDown();
    if (const auto* push = qobject_cast<const QPushButton*>(b))
        state.defaultButton = push->isDefault();
    return state;
}

QString AccessibleButton::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // The caption serves only when the base class finds no name, so a name given explicitly wins.
    if (t == QAccessible::Name && text.isEmpty())
        text = withoutMnemonics(button()->text());
    return text;
}

int AccessibleButton::childCount() const
{
    // The visible menu adds one: with two children of its own, the button reports three and the
    // menu has index 2. child() and indexOfChild() must keep to the same numbering.
    return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0);
}

QAccessibleInterface* AccessibleButton::child(int index) const
{
    const int own = QAccessibleWidget::childCount();
    if (index < own)
        return QAccessibleWidget::child(index);
    QMenu* shown = openMenu();
    return index == own && shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
}

int AccessibleButton::indexOfChild(const QAccessibleInterface* child) const
{
    QMenu* shown = openMenu();
    if (child && shown && child->object() == shown)
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

QStringList AccessibleButton::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) {
        // A split button that can't be checked offers both actions, the press from here and the
        // menu from the switch below.
        if (isSplit())
            names << pressAction();
        switch (role()) {
        case QAccessible::ButtonMenu:
        case QAccessible::Button:
            names << (menu() ? showMenuAction() : pressAction());
            break;
        case QAccessible::CheckBox:
            names << toggleAction();
            break;
        default:
            names << pressAction();
            break;
        }
    }
    return names + QAccessibleWidget::actionNames();
}

void AccessibleButton::doAction(const QString& action)
{
    QAbstractButton* b = button();
    // A disabled button ignores every action, including those of the base class.
    if (!b->isEnabled())
        return;
    // A press opens the menu of a plain menu button but clicks a split one.
    const bool opens = action == showMenuAction() || (action == pressAction() && menu() && !isSplit());
    if (!opens && action != pressAction() && action != toggleAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    // After the request is answered: a menu runs its own event loop until it closes. Asked again
    // while it is open, it closes.
    QMetaObject::invokeMethod(
        b,
        [b, opens, shown = QPointer<QMenu>(menu())] {
            if (!opens) {
                b->click();
                return;
            }
            // The menu may be deleted between the request and this call, which leaves the pointer
            // null.
            if (!shown)
                return;
            if (shown->isVisible()) {
                shown->close();
                return;
            }
            // Safe to repeat at each opening, as a menu already marked is not connected twice.
            Accessible::closeOnChoice(shown);
            if (auto* tool = qobject_cast<QToolButton*>(b))
                tool->showMenu();
            else if (auto* push = qobject_cast<QPushButton*>(b))
                push->showMenu();
        },
        Qt::QueuedConnection);
}

AccessiblePressable::AccessiblePressable(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

QAccessible::Role AccessiblePressable::role() const
{
    return Accessible::explicitRole(widget()).value_or(QAccessible::Button);
}

QStringList AccessiblePressable::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessiblePressable::doAction(const QString& action)
{
    if (action != pressAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // The cast crosses from the widget to its other base class. It holds because interfaceFor
    // creates this interface only where the same cast succeeds. With the widget as context, the
    // queued call is dropped if the widget is deleted first.
    auto* pressable = dynamic_cast<Pressable*>(widget());
    QMetaObject::invokeMethod(
        widget(), [pressable] { pressable->press(); }, Qt::QueuedConnection);
}

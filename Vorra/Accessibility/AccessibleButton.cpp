/*
 * Presents three kinds of widget to assistive technology: real buttons, other widgets that answer
 * a press, and widgets that hold a stepped number. Almost nothing is stored here: role, state,
 * names, children and value are read from the live widget at each query, so they follow its
 * checked state, menu and enabled state. Actions run the other way: each is checked against the
 * widget's enabled state, then queued to the widget's event loop, so the caller gets its answer
 * before anything happens. Action names other than those handled here go on to QAccessibleWidget.
 */
#include "AccessibleButton.h"

#include "Accessible.h"
#include "Pressable.h"
#include "Presses/LastPressed.h"
#include "Presses/Refusals.h"
#include "SteppedNumber.h"
#include "Theme/PlainText.h"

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

// The constructor accepts only a QAbstractButton, which is what makes this unchecked cast valid.
QAbstractButton* AccessibleButton::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

// Only tool buttons and push buttons are asked for a menu; for any other button the result is
// null, and role, state and actions then treat it as having none.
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

// Only a tool button in MenuButtonPopup mode counts. A push button with a menu, or a tool button
// in another popup mode, is a plain menu button whose press opens the menu.
bool AccessibleButton::isSplit() const
{
    const auto* tool = qobject_cast<const QToolButton*>(object());
    return tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup;
}

// The order decides: a role given with setRole wins, then a menu that a press opens. Radio buttons
// are tested before isCheckable() because they are checkable too and would otherwise be told as
// check boxes.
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
    // Tabs and list items tell the button's check mark as selection, not as a checked state.
    case QAccessible::PageTab:
    case QAccessible::ListItem:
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
    // Tested apart from the role, so a split button, whose role is not ButtonMenu, still tells of
    // its menu.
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

// The Description branch asks this same method for the Name, so the comparison uses the name as it
// is really told, mnemonics removed. It goes one level deep, since a Name query never reaches that
// branch.
QString AccessibleButton::text(QAccessible::Text t) const
{
    // A button is named by its own text before anything around it (Qt would take the title of a
    // group box it sits in).
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && !button()->text().isEmpty())
        return withoutMnemonics(button()->text());
    QString text = QAccessibleWidget::text(t);
    // A tool tip that says what the name says is not said twice.
    if (t == QAccessible::Description && text == this->text(QAccessible::Name))
        text.clear();
    return text;
}

// The open menu is counted after the widget's own children: with 2 of them, the count is 3 and the
// menu has index 2. child() and indexOfChild() must keep to the same order.
int AccessibleButton::childCount() const
{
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

// A split button that is not checkable and has no given role lists the press first, then showing
// its menu. A disabled button offers none of these actions.
QStringList AccessibleButton::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) {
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
    if (!b->isEnabled())
        return;
    // A press on a plain menu button opens its menu, while on a split button it clicks. Toggle
    // also ends in click(), so the button's click signals are sent.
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
            // Noted before the button acts, so the record is already in place while click() or
            // showMenu() runs.
            LastPressed::note(b);
            if (!opens) {
                // As a click would be: not past text a box of the window refuses.
                if (!Refusals::stopsPress(b, b->window()))
                    b->click();
                return;
            }
            // The menu may have been deleted between the request and this queued call, or the
            // button may never have had one.
            if (!shown)
                return;
            if (shown->isVisible()) {
                shown->close();
                return;
            }
            // Must come before showMenu(), which returns only once the menu has closed. Repeated
            // calls for one menu connect it just once.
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

// A description equal to the name is dropped, so that it is not read twice.
QString AccessiblePressable::text(QAccessible::Text t) const
{
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Description && text == QAccessibleWidget::text(QAccessible::Name))
        return {};
    return text;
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
    // The widget is also the context of the queued call, so the call is dropped if the widget is
    // destroyed first, and the captured pointers are not used.
    auto* pressable = dynamic_cast<Pressable*>(widget());
    QMetaObject::invokeMethod(
        widget(),
        [pressed = widget(), pressable] {
            LastPressed::note(pressed);
            pressable->press();
        },
        Qt::QueuedConnection);
}

namespace {
// Gives null for a widget that is no SteppedNumber. The callers use the result untested, so
// AccessibleSpinButton may be made only for widgets that pass this cast, as interfaceFor checks.
SteppedNumber* steppedNumber(QWidget* widget)
{
    return dynamic_cast<SteppedNumber*>(widget);
}
} // namespace

AccessibleSpinButton::AccessibleSpinButton(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::SpinBox)
{
}

// Qt finds the value methods through this cast. The static_cast is needed because the value
// interface is a second base, whose address differs from that of the object's first base.
void* AccessibleSpinButton::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleSpinButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(steppedNumber(widget())->number());
    return QAccessibleWidget::text(t);
}

QStringList AccessibleSpinButton::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << increaseAction() << decreaseAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleSpinButton::doAction(const QString& action)
{
    if (action != increaseAction() && action != decreaseAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // From 4, Increase asks for 5 and Decrease for 3. The range is not checked here: the target
    // goes to stepTo() as it is.
    const int by = action == increaseAction() ? 1 : -1;
    setCurrentValue(steppedNumber(widget())->number() + by);
}

QVariant AccessibleSpinButton::currentValue() const
{
    return steppedNumber(widget())->number();
}

void AccessibleSpinButton::setCurrentValue(const QVariant& value)
{
    if (!widget()->isEnabled())
        return;
    // After the request is answered, as a press of the buttons would be.
    QMetaObject::invokeMethod(
        widget(),
        [stepped = QPointer<QWidget>(widget()), number = value.toInt()] {
            if (stepped)
                steppedNumber(stepped)->stepTo(number);
        },
        Qt::QueuedConnection);
}

QVariant AccessibleSpinButton::maximumValue() const
{
    return steppedNumber(widget())->maximumNumber();
}

QVariant AccessibleSpinButton::minimumValue() const
{
    return steppedNumber(widget())->minimumNumber();
}

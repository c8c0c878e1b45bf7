#include "Refusals.h"

#include "PressedControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

constexpr char kReason[] = "vorraRefusal";
constexpr char kLetPass[] = "vorraLetPass";

// The fields that show text they refuse: those whose reason is not empty (set() keeps the two together).
QList<QPointer<QWidget>>& refusing()
{
    static QList<QPointer<QWidget>> fields;
    return fields;
}

// Whether the press on the control, placed in `placed` (the control itself, or what opened its
// menu), is stopped for a field of the window.
bool stops(QObject* control, QWidget* placed, const QWidget* window)
{
    QWidget* field = Refusals::in(window);
    if (!field || control->property(kLetPass).toBool())
        return false;
    if (placed && (placed == field || field->isAncestorOf(placed)))
        return false;
    QEvent stopped(Refusals::stoppedEventType());
    QApplication::sendEvent(field, &stopped);
    // A click gives its button the keyboard whether the press goes on or not, before or after the
    // press is judged: once it is over, the keyboard is back in the field.
    QTimer::singleShot(0, field, [field = QPointer<QWidget>(field)] {
        QWidget* focus = QApplication::focusWidget();
        if (field && field->isVisible() && focus != field && !field->isAncestorOf(focus))
            field->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

// An item chosen in a menu: stopped as the press of a button in the window the menu opened over; the
// menus close so that the keyboard can go back to the field.
bool stopsChoice(QMenu* menu, QAction* action)
{
    if (!action || action->menu() || action->isSeparator() || !action->isEnabled())
        return false;
    QWidget* opener = Press::openerOf(menu);
    const QWidget* window = opener ? opener->window() : QApplication::activeWindow();
    if (!window || !stops(action, opener, window))
        return false;
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return true;
}

// The control whose press was stopped as the pointer went down, whose release is stopped too.
QPointer<QWidget>& stoppedPress()
{
    static QPointer<QWidget> stopped;
    return stopped;
}

} // namespace

namespace Refusals {

void set(QWidget* field, const QString& reason)
{
    if (field->property(kReason).toString() == reason)
        return;
    field->setProperty(kReason, reason);
    QList<QPointer<QWidget>>& fields = refusing();
    fields.removeAll(nullptr);
    if (reason.isEmpty()) {
        fields.removeAll(field);
        return;
    }
    if (!fields.contains(field))
        fields.append(field);
}

QWidget* in(const QWidget* window)
{
    for (const QPointer<QWidget>& field : std::as_const(refusing())) {
        if (field && field->window() == window && field->isVisible())
            return field;
    }
    return nullptr;
}

bool refuses(const QWidget* box)
{
    return std::any_of(refusing().cbegin(), refusing().cend(),
        [box](const QPointer<QWidget>& field) { return field && (field == box || field->isAncestorOf(box)); });
}

void letPass(QObject* control)
{
    control->setProperty(kLetPass, true);
}

bool stopsPress(QObject* control, const QWidget* window)
{
    return stops(control, qobject_cast<QWidget*>(control), window);
}

QEvent::Type stoppedEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool stopsPointerPress(QWidget* acting)
{
    if (!acting || !stops(acting, acting, acting->window()))
        return false;
    stoppedPress() = acting;
    return true;
}

bool stopsRelease(QObject* watched, QMenu* choosing, QAction* item)
{
    if (stoppedPress() && watched == stoppedPress()) {
        stoppedPress() = nullptr;
        return true;
    }
    return choosing && stopsChoice(choosing, item);
}

bool stopsKey(QObject* watched)
{
    if (auto* menu = qobject_cast<QMenu*>(watched))
        return stopsChoice(menu, menu->activeAction());
    auto* button = qobject_cast<QAbstractButton*>(watched);
    return button && Press::buttonOf(button) == button && stops(button, button, button->window());
}

bool stopsShortcut(QObject* watched)
{
    QWidget* placed = qobject_cast<QWidget*>(watched);
    if (const auto* shortcut = qobject_cast<QShortcut*>(watched))
        placed = qobject_cast<QWidget*>(shortcut->parent());
    QWidget* focus = QApplication::focusWidget();
    const QWidget* window = placed ? placed->window() : focus ? focus->window() : QApplication::activeWindow();
    return window && stops(watched, placed, window);
}

} // namespace Refusals

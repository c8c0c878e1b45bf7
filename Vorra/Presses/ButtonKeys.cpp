#include "ButtonKeys.h"

#include "PressKeys.h"
#include "PressedControl.h"
#include "Refusals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>

#include <utility>

namespace {

constexpr char kTakesReturn[] = "vorraTakesReturn";

// What a press by key of a control asks first, made as a child of the control.
class Asking : public QObject {
public:
    Asking(QObject* control, std::function<bool()> asked)
        : QObject(control)
        , confirmed(std::move(asked))
    {
    }

    static Asking* of(const QObject* control)
    {
        for (QObject* child : control ? control->children() : QObjectList()) {
            if (auto* asking = dynamic_cast<Asking*>(child))
                return asking;
        }
        return nullptr;
    }

    std::function<bool()> confirmed;
};

// Whether Return or Enter presses the button that has the keyboard, rather than go on to its window:
// outside a dialog, a button that takes them or asks first; in a dialog, whose default button they
// press, only a push button that asks first and stands in for the default one or is it.
bool takesReturn(const QAbstractButton* button, bool asks)
{
    if (!Press::isDialog(button))
        return asks || button->property(kTakesReturn).toBool();
    const auto* push = qobject_cast<const QPushButton*>(button);
    return asks && push && (push->autoDefault() || push->isDefault());
}

bool pressesButton(QAbstractButton* button, const QKeyEvent* event)
{
    // Space and Select go to the button as it takes them, but to one that asks first.
    Asking* asking = Asking::of(button);
    if (Press::isDefaultKey(event) ? !takesReturn(button, asking) || (!asking && event->type() != QEvent::KeyPress)
                                   : !asking)
        return false;
    // The press asks first, or clicks; neither the key going down nor coming up reaches the button.
    if (!Press::byKey(event, button) || !button->isEnabled())
        return true;
    if (!asking) {
        button->click();
        return true;
    }
    // The question runs an event loop of its own, in which the button may go.
    const QPointer<QAbstractButton> pressed = button;
    if (asking->confirmed() && pressed)
        pressed->click();
    return true;
}

bool chosenFromMenu(QMenu* menu, const QKeyEvent* event)
{
    const QPointer<QAction> item = menu->activeAction();
    Asking* asking = Asking::of(item);
    if (!asking || !item->isEnabled())
        return false;
    // The menu and those it opened from close first; the question runs an event loop of its own,
    // after which the item is acted on only if it is still there.
    for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
        popup->close();
    // In a menu every press key chooses as it goes down, as menus take them.
    if (!event->isAutoRepeat() && asking->confirmed() && item)
        item->trigger();
    return true;
}

} // namespace

namespace ButtonKeys {

void takeReturn(QAbstractButton* button)
{
    button->setProperty(kTakesReturn, true);
}

void askFirst(QAbstractButton* button, std::function<bool()> confirmed)
{
    new Asking(button, std::move(confirmed));
}

void askFirst(QAction* item, std::function<bool()> confirmed)
{
    new Asking(item, std::move(confirmed));
}

bool pressHere(const QKeyEvent* event, QWidget* receiver)
{
    // Every widget but a menu, a button or a dialog is let be at once.
    auto* menu = qobject_cast<QMenu*>(receiver);
    auto* button = menu ? nullptr : qobject_cast<QAbstractButton*>(receiver);
    auto* dialog = menu || button ? nullptr : qobject_cast<QDialog*>(receiver);
    if ((!menu && !button && !dialog) || event->type() == QEvent::ShortcutOverride || !Press::isPressKey(event->key()))
        return false;
    const bool fresh = event->type() == QEvent::KeyPress && !event->isAutoRepeat();
    if (menu) {
        return (fresh && Refusals::stopsKey(menu))
            || (event->type() == QEvent::KeyPress && Press::isPlainPressKey(event) && chosenFromMenu(menu, event));
    }
    if (button) {
        return Press::buttonOf(button) == button
            && ((fresh && Refusals::stopsKey(button))
                || (Press::isPlainPressKey(event) && pressesButton(button, event)));
    }
    if (event->type() == QEvent::KeyPress && Press::isDefaultKey(event) && Refusals::in(dialog)) {
        // Return that no control of the dialog took, for its default button.
        for (QPushButton* pushed : dialog->findChildren<QPushButton*>()) {
            if (pushed->isDefault() && pushed->isVisible() && pushed->window() == dialog)
                return Refusals::stopsPress(pushed, dialog);
        }
    }
    return false;
}

bool pressedByShortcut(QObject* watched, const QShortcutEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || event->isAmbiguous())
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

} // namespace ButtonKeys

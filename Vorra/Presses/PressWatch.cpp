#include "PressWatch.h"

#include "HeardKeys.h"
#include "KeyBursts.h"
#include "KeyHold.h"
#include "Press.h"
#include "Refusals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>

#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr char kTakesReturn[] = "vorraTakesReturn";

// What the last press was on: a control, or a menu whose item it chose.
QPointer<QObject> s_lastPressed;

// Notes a press of `pressed`: a control, a menu, or an item of a shown menu, which counts as its menu.
void notePress(QObject* pressed)
{
    if (auto* item = qobject_cast<QAction*>(pressed)) {
        pressed = nullptr;
        for (QObject* holder : item->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->isVisible())
                pressed = menu;
        }
    }
    s_lastPressed = pressed;
}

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

// The press of the left button now held, for the menus: the item and menu it went down on, or whether
// it went down outside every menu, and the menus that opened since. One pointer, so one press.
struct MenuPress {
    QPointer<const QMenu> menu;
    QPointer<const QAction> item;
    bool outside = false;
    QList<QPointer<const QMenu>> opened;

    // The left button went down on the widget at the point (in its coordinates).
    static MenuPress on(const QWidget* widget, QPoint at)
    {
        const auto* pressed = qobject_cast<const QMenu*>(widget);
        return { pressed, pressed ? pressed->actionAt(at) : nullptr, !pressed, {} };
    }

    // The menu has just opened: while the left button is held from a press outside every menu, a
    // release over one of its items chooses it.
    void menuOpened(const QMenu* shown)
    {
        if (outside && !opened.contains(shown))
            opened.append(shown);
    }

    // Whether letting go over `choice` of `over` chooses it, as the press says.
    bool chooses(const QMenu* over, const QAction* choice) const
    {
        if (!over || !choice)
            return false;
        return (menu == over && item == choice) || opened.contains(over);
    }
};

// The one filter of the program that decides which press acts: the keys' bursts, the pointer's press
// in menus and on buttons, the presses stopped for a field that refuses its text, and the buttons that
// take Return or ask first. Each event is judged where it lands, not as the window system first hands
// it to the window.
class Watch : public QObject {
public:
    explicit Watch(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return key(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Shortcut:
            m_heard.takenAsShortcut();
            // A shortcut acts once for a key held down (it comes of the key event judged last).
            if (!m_bursts.shortcutActs() || Refusals::stopsShortcut(watched)) {
                event->accept();
                return true;
            }
            return pressedByShortcut(watched, static_cast<QShortcutEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return pointerDown(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return pointerUp(watched, static_cast<QMouseEvent*>(event));
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
                m_menuPress.menuOpened(menu);
                m_bursts.menuOpened();
            } else if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                KeyHold::shown(window);
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool key(QObject* watched, QKeyEvent* event)
    {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver)
            return false;
        if (!passes(event, receiver) || pressHere(event, receiver)) {
            // Accepted, so that a shortcut does not take it either.
            event->accept();
            return true;
        }
        return false;
    }

    // Whether the key event passes: judged once where it is first offered, and the same for the
    // widgets above that one it is offered to in turn.
    bool passes(const QKeyEvent* event, QWidget* receiver)
    {
        // The same event, not one made later in its place: of the same kind and time, offered to a widget
        // that the one before it lies in.
        if (event == m_way.event && event->type() == m_way.type && event->timestamp() == m_way.time && m_way.at
            && receiver != m_way.at && receiver->isAncestorOf(m_way.at)) {
            m_way.at = receiver;
            return m_way.passes;
        }
        const bool verdict = judge(event, receiver);
        m_way = { event, event->type(), event->timestamp(), receiver, verdict };
        return verdict;
    }

    // Whether the key event passes as the bursts judge it: decided once for an event offered to
    // several objects in turn (as a shortcut first, then to the widget with the keyboard and those
    // above it), where it is first offered.
    bool judge(const QKeyEvent* event, QWidget* receiver)
    {
        const bool down = event->type() != QEvent::KeyRelease;
        if (m_heard.isCopy(event)) {
            // A press's copy has its press's verdict; a release's is judged as the key let go now.
            std::optional<bool> copied;
            if (down)
                copied = m_heard.pressCopied(event);
            else
                copied = m_bursts.judge({ event->key(), false, m_heard.keyboardNow(), event->isAutoRepeat(), false,
                             receiver->window(),
                             qobject_cast<const QMenu*>(QApplication::activePopupWidget()) != nullptr })
                    == KeyBursts::Verdict::passes;
            if (copied)
                return *copied;
        }
        const Seen seen { down, event->key(), event->timestamp(), event->isAutoRepeat() };
        if (event->type() == QEvent::KeyPress && event->spontaneous() && seen.at != 0)
            m_heard.delivered(seen.at);
        // A key a program sent carries no time to know it again by; each is taken as it comes.
        if (seen.at != 0 && seen == m_seen)
            return m_seenPasses;
        m_seen = seen;
        // A key presses where the keyboard is, whoever hears it on its way (a shortcut's key reaches
        // no widget as a key press).
        if (down) {
            QWidget* popup = QApplication::activePopupWidget();
            notePress(popup ? popup : QApplication::focusWidget());
        }
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const KeyBursts::Verdict verdict
            = m_bursts.judge({ seen.key, down, seen.at, seen.repeat, Press::acts(event, receiver), receiver->window(),
                qobject_cast<const QMenu*>(QApplication::activePopupWidget()) != nullptr, modifiers });
        m_seenPasses = verdict == KeyBursts::Verdict::passes;
        if (down && seen.at != 0)
            m_heard.heard(seen.key, seen.repeat, seen.at, m_seenPasses);
        if (verdict == KeyBursts::Verdict::again || verdict == KeyBursts::Verdict::shownSince) {
            // Told where it lands: to what it went to, or the nearest above that in its window that
            // takes it.
            Press::Refused refused(QKeyCombination(modifiers, Qt::Key(seen.key)),
                verdict == KeyBursts::Verdict::shownSince,
                m_bursts.seemedHeld() ? Press::Refused::Why::whileHeld : Press::Refused::Why::soonAfter);
            for (QWidget* hears = receiver; hears && !refused.isAccepted();
                 hears = hears->isWindow() ? nullptr : hears->parentWidget())
                QApplication::sendEvent(hears, &refused);
        }
        return m_seenPasses;
    }

    // Whether the key, which passed, is taken here in place of the control's own handling of it: a
    // press key going down afresh on a button or in a menu, stopped for a field that refuses its
    // text; a button that asks first, a menu's item that does, a button that takes Return; or Return
    // in a dialog whose field refuses its text, for its default button. Nothing else is asked.
    bool pressHere(QKeyEvent* event, QWidget* receiver)
    {
        // Only a menu, a button or a dialog takes a key here; every other widget is let be at once.
        auto* menu = qobject_cast<QMenu*>(receiver);
        auto* button = menu ? nullptr : qobject_cast<QAbstractButton*>(receiver);
        auto* dialog = menu || button ? nullptr : qobject_cast<QDialog*>(receiver);
        if ((!menu && !button && !dialog) || event->type() == QEvent::ShortcutOverride
            || !Press::isPressKey(event->key()))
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

    static bool pressesButton(QAbstractButton* button, const QKeyEvent* event)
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

    // A button's own shortcut presses it as the key goes down, as Return does, where Qt would press it
    // a tenth of a second later, letting the keys typed meanwhile go to what had the keyboard before
    // the window the button opens.
    static bool pressedByShortcut(QObject* watched, const QShortcutEvent* event)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || event->isAmbiguous())
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

    static bool chosenFromMenu(QMenu* menu, const QKeyEvent* event)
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

    bool pointerDown(QObject* watched, QMouseEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // A press not taken goes on to the widget's parents, through here again: judged once.
        const bool judged = m_pressedOn && m_pressedAt == event->timestamp() && m_pressedType == event->type()
            && widget->isAncestorOf(m_pressedOn);
        m_pressedOn = widget;
        m_pressedAt = event->timestamp();
        m_pressedType = event->type();
        if (!judged) {
            notePress(widget);
            m_bursts.clicked();
            const QPoint at = event->position().toPoint();
            if (Press::begins(event))
                m_menuPress = MenuPress::on(widget, at);
            if (Refusals::stopsPointerPress(widget, at)) {
                event->accept();
                return true;
            }
        }
        // The release that ends a double-click finds the button not pressed, and presses nothing.
        if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QAbstractButton*>(widget)) {
            event->accept();
            return true;
        }
        return false;
    }

    bool pointerUp(QObject* watched, QMouseEvent* event)
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* item = menu ? menu->actionAt(event->position().toPoint()) : nullptr;
        const bool chooses = m_menuPress.chooses(menu, item);
        const bool stopped = Refusals::stopsRelease(watched, chooses ? menu : nullptr, item);
        if (stopped)
            event->accept();
        if (!watched->isWidgetType() || event->button() != Qt::LeftButton)
            return stopped;
        // A click acts as it is let go, on what the pointer went down on, or in a menu on its item.
        notePress(menu ? menu : m_pressedOn.data());
        // The press is over.
        m_menuPress = {};
        if (stopped || !menu || chooses || !item || item->menu())
            return stopped;
        // Let go over an item the press did not go down on: the menu stays open, nothing chosen.
        event->accept();
        return true;
    }

    struct Seen {
        bool down = false;
        int key = 0;
        quint64 at = 0;
        bool repeat = false;
        bool operator==(const Seen&) const = default;
    };
    // The key event offered last, the widget it was offered to, and its verdict.
    struct OnItsWay {
        const QKeyEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 time = 0;
        QPointer<QWidget> at;
        bool passes = true;
    };
    KeyBursts m_bursts;
    HeardKeys m_heard;
    OnItsWay m_way;
    Seen m_seen;
    bool m_seenPasses = true;

    QPointer<QWidget> m_pressedOn;
    quint64 m_pressedAt = 0;
    QEvent::Type m_pressedType = QEvent::None;
    MenuPress m_menuPress;
};

} // namespace

namespace PressWatch {

void watch()
{
    static QPointer<Watch> watch;
    if (!watch && qApp)
        watch = new Watch(qApp);
}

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

QWidget* lastPressed()
{
    if (const auto* menu = qobject_cast<const QMenu*>(s_lastPressed.data()))
        return Press::openerOf(menu);
    return qobject_cast<QWidget*>(s_lastPressed.data());
}

void pressedThrough(QObject* control)
{
    notePress(control);
}

} // namespace PressWatch

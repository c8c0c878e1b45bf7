#include "PressWatch.h"

#include "ButtonKeys.h"
#include "HeardKeys.h"
#include "KeyBursts.h"
#include "KeyHold.h"
#include "LastPressed.h"
#include "MenuPress.h"
#include "PointerPress.h"
#include "PressKeys.h"
#include "Refusals.h"
#include "RefusedKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>

#include <optional>

namespace {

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
            return ButtonKeys::pressedByShortcut(watched, static_cast<QShortcutEvent*>(event));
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
        if (!passes(event, receiver) || ButtonKeys::pressHere(event, receiver)) {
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
            LastPressed::note(popup ? popup : QApplication::focusWidget());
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
            LastPressed::note(widget);
            m_bursts.clicked();
            const QPoint at = event->position().toPoint();
            if (Press::begins(event))
                m_menuPress = MenuPress::on(widget, at);
            // The widget with the keyboard hears the press coming first, whether or not it is stopped.
            QWidget* acting = Press::actingAt(widget, at);
            if (QWidget* focus = QApplication::focusWidget()) {
                Press::PressComing coming(acting != nullptr);
                QApplication::sendEvent(focus, &coming);
            }
            if (Refusals::stopsPointerPress(acting)) {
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
        LastPressed::note(menu ? menu : m_pressedOn.data());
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

} // namespace PressWatch

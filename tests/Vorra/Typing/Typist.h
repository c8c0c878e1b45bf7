#pragma once

#include "Presses/KeyBursts.h"
#include "Views/DeferredRefresh.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

// Uses a box as a person does: a click to put the caret in it, one key at a time with the event
// loop turning and every shown view's deferred refresh run between two keys (as the frames between
// two keystrokes would), Tab to leave. A signal emitted by hand, or keys sent with no turn of the
// loop between them, would hide what a refresh does to a half-typed text.
namespace Typist {

// Lets every view catch up with the model: the event loop turns, and each shown view's refresh that
// is still pending runs.
inline void settle()
{
    QApplication::processEvents();
    // A refresh may close another window and delete it: each is run only while it lives.
    QList<QPointer<DeferredRefresh>> refreshes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (DeferredRefresh* refresh : top->findChildren<DeferredRefresh*>())
            refreshes.append(refresh);
    }
    for (const QPointer<DeferredRefresh>& refresh : std::as_const(refreshes)) {
        const auto* view = refresh ? qobject_cast<QWidget*>(refresh->parent()) : nullptr;
        if (view && view->isVisible())
            refresh->flush();
    }
    QApplication::processEvents();
}

// The text a box shows.
inline QString shown(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(box))
        return area->toPlainText();
    return {};
}

// The widget that takes the clicks of a box: a date field's text, not its arrow, which opens the
// calendar.
inline QWidget* surface(QWidget* box)
{
    if (auto* area = qobject_cast<QPlainTextEdit*>(box))
        return area->viewport();
    if (qobject_cast<QDateTimeEdit*>(box))
        return box->findChild<QLineEdit*>();
    return box;
}

// Clicks into the box near its right end, where the caret lands after the text.
inline void clickInto(QWidget* box)
{
    QWidget* target = surface(box);
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 3, target->height() / 2));
    settle();
}

inline void key(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(box, Qt::Key(key), modifiers);
    settle();
}

// The keyboard's own clock, in ms: the time press() stamps its keys with, as a keyboard stamps
// them, however long the machine takes between two of them.
inline quint64& keyboardClock()
{
    static quint64 now = 1'000'000;
    return now;
}

// Where a key pressed now goes: the open menu, else the widget with the keyboard, else the active
// window.
inline QWidget* keysGoTo()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Sends a key event where the keyboard is as the window system sends one: stamped with its time
// by the keyboard's clock, to the window, which hands it on to what has the keyboard in it (so
// whatever watches the keys sees it offered to both); a press first offered as a shortcut override
// the same way, then tried as a shortcut unless something took the override.
inline void sendKey(
    QEvent::Type type, int key, quint64 at, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keysGoTo();
    if (!target)
        return;
    const char ascii = QTest::keyToAscii(Qt::Key(key));
    const QString text = ascii && !(modifiers & Qt::ControlModifier) ? QString(QChar::fromLatin1(ascii)) : QString();
    QWindow* window = target->window()->windowHandle();
    QObject* receiver = window ? static_cast<QObject*>(window) : target;
    if (type == QEvent::KeyPress) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text, repeat);
        override.setTimestamp(at);
        override.ignore();
        QSpontaneKeyEvent::setSpontaneous(&override);
        QApplication::instance()->notify(receiver, &override);
        if (!override.isAccepted() && qt_sendShortcutOverrideEvent(target, at, key, modifiers, text, repeat))
            return;
    }
    QKeyEvent event(type, key, modifiers, text, repeat);
    event.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(receiver, &event);
}

// Presses the key and lets it go, `after` ms by the keyboard's clock after the key before it, to
// wherever the keyboard is as each comes, the release a few ms after the press; the event loop
// turns after each. Keys so pressed a few ms apart are what a bouncing key sends.
inline void press(int key, int after, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const quint64 at = keyboardClock() += quint64(after);
    sendKey(QEvent::KeyPress, key, at, false, modifiers);
    settle();
    sendKey(QEvent::KeyRelease, key, at + quint64(std::min(8, after / 2)), false, modifiers);
    settle();
}

// Looks at what has just come on the screen, as a person does before answering it: a while longer, by
// the keyboard's clock, than the burst of a press key lasts (KeyBursts::kBurstMs), so that the next
// press is one the person means.
inline void look()
{
    keyboardClock() += quint64(KeyBursts::kBurstMs + 200);
}

// Holds the key down for `held` ms, pressed `after` ms after the key before it, as the desktop
// repeats a held key: the press, from `delay` ms on a repeat every `interval` ms (a release and a
// press, both marked as repeats, as the X server sends them), then the release.
inline void hold(int key, int after, int held, int delay = 500, int interval = 40)
{
    const quint64 at = keyboardClock() += quint64(after);
    sendKey(QEvent::KeyPress, key, at);
    settle();
    for (int repeat = delay; repeat < held; repeat += interval) {
        sendKey(QEvent::KeyRelease, key, at + quint64(repeat), true);
        sendKey(QEvent::KeyPress, key, at + quint64(repeat), true);
        settle();
    }
    keyboardClock() = at + quint64(held);
    sendKey(QEvent::KeyRelease, key, keyboardClock());
    settle();
}

// What the desktop's window manager does and the offscreen platform does not, while it lives: a
// window that closes gives the keyboard to the window it was over at once, before a key pressed
// a few ms later comes.
class WindowManager : public QObject {
public:
    WindowManager()
    {
        QApplication::instance()->installEventFilter(this);
        // The platform takes the keyboard from a window a moment after it has hidden, maybe after
        // the window below was given it: it is given it again.
        QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, this, [this] { giveBack(); }, Qt::QueuedConnection);
    }
    ~WindowManager() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide && window && window->isWindow() && window->parentWidget()) {
            m_below = window->parentWidget()->window();
            QMetaObject::invokeMethod(
                this, [this] { giveBack(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void giveBack()
    {
        if (m_below && m_below->isVisible() && !QApplication::activeWindow())
            QApplication::setActiveWindow(m_below);
    }

    QPointer<QWidget> m_below;
};

inline void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(box, Qt::Key_Return);
        else if (c.isDigit())
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

inline void selectAll(QWidget* box)
{
    key(box, Qt::Key_A, Qt::ControlModifier);
}

inline void paste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    key(box, Qt::Key_V, Qt::ControlModifier);
}

// Tab to the next control.
inline void leave(QWidget* box)
{
    key(box, Qt::Key_Tab);
}

// Pastes with the box's own menu, as a person does: the menu the right button opens, its Paste chosen
// with the keys once the menu is on the screen. False when the menu offers no Paste that can act.
inline bool pasteFromMenu(QWidget* box)
{
    const QPoint at = box->rect().center();
    QContextMenuEvent opened(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &opened);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !QTest::qWaitForWindowExposed(menu, kPatientMs))
        return false;
    QAction* paste = nullptr;
    for (QAction* item : menu->actions()) {
        if (item->text().startsWith(QStringLiteral("&Paste")))
            paste = item;
    }
    if (!paste || !paste->isEnabled()) {
        menu->close();
        settle();
        return false;
    }
    menu->setActiveAction(paste);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    return true;
}

// Drags the text over the box and drops it there, as the platform's drag delivers it from another
// program; what the drop did: refused (it never landed), or taken, and as what.
inline std::optional<Qt::DropAction> drop(QWidget* box, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    if (enter.isAccepted())
        QApplication::sendEvent(box, &move);
    if (!enter.isAccepted())
        return std::nullopt;
    if (!move.isAccepted()) {
        // Left after all: the leave goes where the enter was taken, as the drag manager sends it.
        QDragLeaveEvent leave;
        QApplication::sendEvent(box, &leave);
        return std::nullopt;
    }
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(box, &dropped);
    settle();
    return dropped.isAccepted() ? std::optional(dropped.dropAction()) : std::nullopt;
}

// Edits the box's text through the accessibility interface, as a screen reader or voice control
// does, wherever the keyboard is: the whole text set, or a part deleted and a text inserted.
inline QAccessibleEditableTextInterface* editableText(QWidget* box)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    return accessible ? accessible->editableTextInterface() : nullptr;
}

inline void setThroughBus(QWidget* box, const QString& text)
{
    if (QAccessibleEditableTextInterface* editable = editableText(box))
        editable->replaceText(0, int(shown(box).size()), text);
    settle();
}

// Whether a popup is on the screen. The offscreen platform activates every window it shows, a
// popup too, by an event it queues ahead of the window's exposure; a popup closed before that event
// is handled (a menu's own event loop may run a timer first) is made the active window after it has
// gone, and the window it was opened from loses the keyboard for good. Nobody picks from a menu that
// is not drawn yet, so a test acts on a popup only once it is exposed: its activation came first.
inline bool onScreen(QWidget* popup)
{
    const QWindow* window = popup->windowHandle();
    return window && window->isExposed();
}

// The shown button in `in` or a window over it that says `said` or is named so; none when there is
// no such button.
inline QAbstractButton* shownButton(QWidget* in, const QString& said)
{
    for (QAbstractButton* candidate : in->findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && (candidate->text() == said || candidate->objectName() == said))
            return candidate;
    }
    return nullptr;
}

// Closes every open popup, each once it is on the screen.
inline void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        (void)QTest::qWaitForWindowExposed(popup, kPatientMs);
        popup->close();
    }
}

// Opens a button's menu and chooses an item with the keys, as a person picks it once the menu is on
// the screen; the focus the menu took goes back where it was when it closes.
inline void choose(QAbstractButton* button, const QString& item)
{
    bool chosen = false;
    const auto pick = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !onScreen(menu))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
            }
        }
        return true;
    };
    // The menu may run an event loop of its own: pick from inside it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pick())
            poll.stop();
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // However long a busy machine takes to open the menu and give the keyboard back as it closes.
    (void)QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, kPatientMs);
    poll.stop();
    settle();
}

// Uses a menu in one gesture, as a person does: the left button pressed at `at` on what opens it (a
// title of the menu bar, a button), and once the menu is on the screen dragged in small steps to
// the item and let go over it, or dragged on off the menu and let go there. The pointer's events go
// to the window under it, as the window system sends them, which hands them on while the menu is
// open. False when no menu opened or it has no such item.
inline bool dragThroughMenu(QWidget* opener, QPoint at, const QString& item, bool offTheMenu)
{
    QWidget* below = opener->window();
    bool dragged = false;
    bool found = false;
    const auto drag = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !onScreen(menu))
            return false;
        dragged = true;
        // The window under a point of the menu's, and the point in it.
        const auto windowAt = [menu, below](QPoint point) {
            QWidget* window = menu->rect().contains(point) ? static_cast<QWidget*>(menu) : below;
            return std::pair(window->windowHandle(), window->mapFromGlobal(menu->mapToGlobal(point)));
        };
        QPoint to = menu->rect().center();
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                to = menu->actionGeometry(action).center();
                found = true;
            }
        }
        const QPoint from = menu->mapFromGlobal(opener->mapToGlobal(at));
        for (int step = 1; step <= 8; ++step) {
            const auto [window, point] = windowAt(from + (to - from) * step / 8);
            QTest::mouseMove(window, point);
            settle();
        }
        if (offTheMenu) {
            to = QPoint(menu->width() + 40, to.y());
            const auto [window, point] = windowAt(to);
            QTest::mouseMove(window, point);
            settle();
        }
        const auto [window, point] = windowAt(to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, point);
        settle();
        // A menu still open, nothing chosen in it, is closed as a person closes it.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return true;
    };
    // The button's menu may run an event loop of its own, from the press on: dragged from inside it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dragged && drag())
            poll.stop();
    });
    poll.start();
    QTest::mousePress(below->windowHandle(), Qt::LeftButton, {}, opener->mapTo(below, at));
    (void)QTest::qWaitFor([&] { return dragged; }, kPatientMs);
    poll.stop();
    settle();
    return found;
}

} // namespace Typist

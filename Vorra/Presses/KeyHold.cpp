#include "KeyHold.h"

#include "BlockedKeys.h"
#include "DesktopEventHook.h"
#include "StrayKeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using WindowSystem = QWindowSystemInterfacePrivate;

// A key event as the desktop handed it over, kept to be handed over again.
struct Kept {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 virtualKey;
    quint32 nativeModifiers;
    QString text;
    bool repeat;
    ushort count;
    ulong at;
    const QInputDevice* device;

    static Kept of(const WindowSystem::KeyEvent& event)
    {
        return { event.keyType, event.key, event.modifiers, event.nativeScanCode, event.nativeVirtualKey,
            event.nativeModifiers, event.unicode, event.repeat, event.repeatCount, event.timestamp, event.device };
    }

    WindowSystem::KeyEvent to(QWindow* window) const
    {
        return { window, at, type, key, modifiers, scanCode, virtualKey, nativeModifiers, text, repeat, count, device };
    }

    bool typesText() const
    {
        return !text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier));
    }
};

// What the presses among the keys typed: the text they type in «», the others by name («50», Return).
QString typed(const QList<Kept>& keys)
{
    QStringList said;
    QString text;
    const auto endText = [&] {
        if (!text.isEmpty())
            said.append(u"«"_s + std::exchange(text, QString()) + u"»"_s);
    };
    for (const Kept& key : keys) {
        if (key.type != QEvent::KeyPress || key.repeat)
            continue;
        if (key.typesText()) {
            text += key.text;
            continue;
        }
        endText();
        said.append(QKeySequence(key.key | key.modifiers.toInt()).toString(QKeySequence::NativeText));
    }
    endText();
    return said.join(u", "_s);
}

// Whether `later` comes more than `ms` after `earlier` by the keyboard's clock, which counts in 32
// bits and starts again from 0 every 49 days.
bool beyond(ulong earlier, ulong later, int ms)
{
    return qint32(quint32(later) - quint32(earlier)) > ms;
}

// The desktop's keys, met before Qt takes them: kept while a window is awaited, and handed on once it
// holds the keyboard, each to the window they were kept for as its turn comes (to the window with the
// keyboard, once that one has gone). Those left when there is neither (the window they went to closed)
// wait for the next window to have the keyboard. The window awaited is the newest of those shown that
// have not had the keyboard yet: should it close before it has, the keys are the one's before it. A key
// for a window that a modal window blocks, kept or not, goes to the modal window (BlockedKeys).
class Keeper : public QObject, public DesktopEventHook::Handler {
public:
    Keeper()
    {
        // Where there is no hook, the program's log has said why (PrivateQt).
        DesktopEventHook::install(this);
        StrayKeys::readdress();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Keeper::keyboardWent);
    }
    ~Keeper() override { DesktopEventHook::remove(this); }

    static Keeper& instance()
    {
        static QPointer<Keeper> keeper;
        if (!keeper) {
            keeper = new Keeper;
            keeper->setParent(qApp);
        }
        return *keeper;
    }

    bool takesTheKeys() const { return DesktopEventHook::handsTo(this); }

    void await(QWidget* window)
    {
        if (m_opening.contains(window))
            return;
        m_opening.append(window);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &Keeper::closed, Qt::UniqueConnection);
        m_for = window;
        m_title = window->windowTitle();
        m_lost.clear();
    }

    void sayWith(QObject* context, std::function<void(const QString&, const QString&)> say)
    {
        m_sayContext = context;
        m_say = std::move(say);
    }

    bool sendEvent(DesktopEventHook::Event* event) override
    {
        if (event->type == WindowSystem::Key && (awaited() || !m_kept.isEmpty() || !m_lost.isEmpty())) {
            const Kept key = Kept::of(*static_cast<const WindowSystem::KeyEvent*>(event));
            if (lost(key))
                return true;
            // After the keys kept, while there are any, as they are handed on.
            if (awaited() || !m_kept.isEmpty()) {
                keep(key);
                handOnLater();
                return true;
            }
        } else if (event->type == WindowSystem::Mouse && awaited()) {
            pointer(*static_cast<const WindowSystem::MouseEvent*>(event));
        }
        if (event->type == WindowSystem::Key) {
            // A key with no window is the focus window's.
            auto* key = static_cast<WindowSystem::KeyEvent*>(event);
            QWindow* addressed = key->window ? key->window.data() : QGuiApplication::focusWindow();
            if (QWindow* to = BlockedKeys::receiver(addressed); to != addressed)
                key->window = to;
        }
        DesktopEventHook::passOn(event);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            closed(watched);
        }
        return false;
    }

private:
    QWidget* awaited() const { return m_opening.isEmpty() ? nullptr : m_opening.last(); }

    // Whether the window awaited blocks the others: none of them can be worked in until it holds the
    // keyboard and is done with.
    bool awaitedBlocks() const { return awaited() && awaited()->windowModality() != Qt::NonModal; }

    // Whether the key is lost with those given up for the window awaited: every key after them, until
    // the window has the keyboard and the keys pause as a person's do who looks at it, lest one reach
    // it without those typed before it (Return without the figure typed).
    bool lost(const Kept& key)
    {
        if (m_lost.isEmpty())
            return false;
        if (!awaited() && key.type == QEvent::KeyPress && !key.repeat
            && (key.at == 0 || beyond(m_lost.last().at, key.at, KeyHold::kLookMs))) {
            m_lost.clear();
            return false;
        }
        m_lost.append(key);
        if (key.type == QEvent::KeyPress)
            say(m_lost);
        return true;
    }

    // Keeps the key, unless the keys kept have gone on too long without a window to take them: then
    // they are given up, and while a window that blocks the others is awaited, lost with every key
    // after (lost()).
    void keep(const Kept& key)
    {
        m_kept.append(key);
        const Kept& first = m_kept.first();
        if (key.at == 0 || first.at == 0 || !beyond(first.at, key.at, KeyHold::kGiveUpMs))
            return;
        if (!awaitedBlocks()) {
            giveUp();
            return;
        }
        m_lost = std::exchange(m_kept, {});
        say(m_lost);
    }

    // The pointer pressed in a window that the one awaited leaves free: the person works there, and
    // the keys typed for the window awaited never reached it.
    void pointer(const WindowSystem::MouseEvent& event)
    {
        if (event.buttonType == QEvent::MouseButtonPress && !awaitedBlocks() && event.window
            && event.window != awaited()->windowHandle())
            giveUp();
    }

    void keyboardWent(QWindow* window)
    {
        if (!window)
            return;
        // While the newest window opening waits, the keys are its, whatever other window of the
        // program the desktop gives the keyboard on the way (one opened before it waits no more).
        QWidget* waiting = awaited();
        const auto has = [window](const QWidget* opening) { return opening->windowHandle() == window; };
        if (waiting && !has(waiting)) {
            for (QWidget* opening : std::as_const(m_opening)) {
                if (has(opening))
                    opening->removeEventFilter(this);
            }
            m_opening.removeIf(has);
            return;
        }
        stopAwaiting();
        handOnLater();
    }

    void stopAwaiting()
    {
        for (QWidget* opening : std::as_const(m_opening))
            opening->removeEventFilter(this);
        m_opening.clear();
    }

    // The keys kept, one a turn of the event loop, as a person's come, to the window they were kept for
    // (to the window with the keyboard, once that one has gone), until they are all handed on, one of
    // them opens a window that is awaited in turn, or there is no window to take them. The first once
    // what the window's showing set going has run: the keyboard on the box it opens on.
    void handOnLater()
    {
        if (!awaited() && !m_kept.isEmpty() && !std::exchange(m_handOnDue, true))
            QTimer::singleShot(0, this, [this] { handOn(); });
    }

    void handOn()
    {
        m_handOnDue = false;
        if (m_kept.isEmpty() || awaited())
            return;
        QWindow* window = BlockedKeys::receiver(
            m_for && m_for->isVisible() ? m_for->windowHandle() : QGuiApplication::focusWindow());
        if (!window || !window->isVisible())
            return;
        WindowSystem::KeyEvent event = m_kept.takeFirst().to(window);
        // Before the key is taken, which may open a window that turns a loop of its own.
        handOnLater();
        DesktopEventHook::passOn(&event);
    }

    // A window opening closed before it had the keyboard (or went, destroyed): the keys are the one's
    // opened before it that still waits, else they never reach a window.
    void closed(QObject* window)
    {
        const bool wasAwaited = window == awaited();
        m_opening.removeIf([window](const QWidget* opening) { return opening == window; });
        if (!wasAwaited)
            return;
        if (QWidget* before = awaited()) {
            m_for = before;
            m_title = before->windowTitle();
            return;
        }
        giveUp();
    }

    void giveUp()
    {
        stopAwaiting();
        if (m_lost.isEmpty())
            say(m_kept);
        m_kept.clear();
        m_lost.clear();
    }

    void say(const QList<Kept>& keys) const
    {
        if (const QString what = typed(keys); m_sayContext && m_say && !what.isEmpty())
            m_say(what, m_title);
    }

    QList<QWidget*> m_opening; // shown, without the keyboard yet, the newest last; each removed as it goes
    QPointer<QWidget> m_for; // the window the keys kept are for
    QString m_title; // its title, to say what was typed for it
    QPointer<QObject> m_sayContext;
    std::function<void(const QString&, const QString&)> m_say;
    QList<Kept> m_kept;
    QList<Kept> m_lost; // given up for the window awaited, and those after them (lost())
    bool m_handOnDue = false;
};

} // namespace

namespace KeyHold {

void shown(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    const bool takesKeyboard = (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet)
        && !window->testAttribute(Qt::WA_ShowWithoutActivating) && !window->testAttribute(Qt::WA_DontShowOnScreen)
        && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    if (!qApp || !takesKeyboard || QGuiApplication::focusWindow() == window->windowHandle())
        return;
    if (Keeper& keeper = Keeper::instance(); keeper.takesTheKeys())
        keeper.await(window);
}

void sayUndelivered(QObject* context, std::function<void(const QString& typed, const QString& window)> say)
{
    if (qApp)
        Keeper::instance().sayWith(context, std::move(say));
}

QString notKeeping()
{
    if (!qApp)
        return u"there is no application"_s;
    if (const QString why = DesktopEventHook::unavailable(); !why.isEmpty())
        return why;
    if (!Keeper::instance().takesTheKeys())
        return u"another handler of the desktop's events was installed before the keeper, or the platform has Qt "
               u"take them at once, past any handler"_s;
    return {};
}

} // namespace KeyHold

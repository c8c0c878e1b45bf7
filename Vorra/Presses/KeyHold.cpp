#include "KeyHold.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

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
// holds the keyboard, each to the window with the keyboard as its turn comes. Those left when the
// keyboard is with no window (the one they went to closed) wait for the next to have it.
class Keeper : public QObject, public QWindowSystemEventHandler {
public:
    Keeper()
    {
        WindowSystem::installWindowSystemEventHandler(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Keeper::keyboardWent);
    }
    ~Keeper() override { WindowSystem::removeWindowSystemEventhandler(this); }

    static Keeper& instance()
    {
        static QPointer<Keeper> keeper;
        if (!keeper) {
            keeper = new Keeper;
            keeper->setParent(qApp);
        }
        return *keeper;
    }

    bool takesTheKeys() const { return WindowSystem::eventHandler == this; }

    void await(QWidget* window, std::function<void(const QString&)> undelivered)
    {
        if (m_awaited)
            m_awaited->removeEventFilter(this);
        m_awaited = window;
        m_lost.clear();
        m_undelivered = std::move(undelivered);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this, window] {
            if (window == m_awaited)
                giveUp();
        });
    }

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        if (event->type == WindowSystem::Key) {
            const Kept key = Kept::of(*static_cast<const WindowSystem::KeyEvent*>(event));
            if (lost(key))
                return true;
            if (m_awaited || (!m_kept.isEmpty() && !m_handingOn)) {
                keep(key);
                return true;
            }
            // Typed while the keys kept are handed on, in a window one of them opened: they come first.
            handOn();
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == m_awaited)
            giveUp();
        return false;
    }

private:
    // Whether the key is lost with those given up for the window awaited: every key after them, until
    // the window has the keyboard and the keys pause as a person's do who looks at it, lest one reach
    // it without those typed before it (Return without the figure typed).
    bool lost(const Kept& key)
    {
        if (m_lost.isEmpty())
            return false;
        if (!m_awaited && key.type == QEvent::KeyPress && !key.repeat
            && (key.at == 0 || beyond(m_lost.last().at, key.at, KeyHold::kLookMs))) {
            m_lost.clear();
            m_undelivered = {};
            return false;
        }
        m_lost.append(key);
        if (key.type == QEvent::KeyPress)
            say(m_lost);
        return true;
    }

    // Keeps the key, unless the keys kept have gone on too long without a window to take them: then
    // they are given up, and while a window is awaited, lost with every key after (lost()).
    void keep(const Kept& key)
    {
        m_kept.append(key);
        const Kept& first = m_kept.first();
        if (key.at == 0 || first.at == 0 || !beyond(first.at, key.at, KeyHold::kGiveUpMs))
            return;
        if (!m_awaited) {
            giveUp();
            return;
        }
        m_lost = std::exchange(m_kept, {});
        say(m_lost);
    }

    void keyboardWent(QWindow* window)
    {
        if (!window)
            return;
        if (!m_awaited) {
            if (!m_kept.isEmpty())
                QTimer::singleShot(0, this, [this] { handOn(); });
            return;
        }
        if (window == m_awaited->windowHandle()) {
            m_awaited->removeEventFilter(this);
            m_awaited = nullptr;
            // Once what its showing set going has run: the keyboard on the box it opens on.
            QTimer::singleShot(0, this, [this] { handOn(); });
            return;
        }
        // A window the awaited one blocks has the keyboard only until the desktop gives it on.
        for (QWidget* blocked = m_awaited->parentWidget(); blocked; blocked = blocked->parentWidget()) {
            if (blocked->windowHandle() == window)
                return;
        }
        giveUp();
    }

    // The keys kept, one at a time to the window with the keyboard, until they are all handed on, one
    // of them opens a window that is awaited in turn, or the keyboard is with no window.
    void handOn()
    {
        const QScopedValueRollback handingOn(m_handingOn, true);
        while (!m_kept.isEmpty() && !m_awaited) {
            QWindow* window = QGuiApplication::focusWindow();
            if (!window || !window->isVisible())
                return;
            WindowSystem::KeyEvent event = m_kept.takeFirst().to(window);
            QWindowSystemEventHandler::sendEvent(&event);
        }
        if (!m_awaited && m_kept.isEmpty())
            m_undelivered = {};
    }

    void giveUp()
    {
        if (m_awaited)
            m_awaited->removeEventFilter(this);
        m_awaited = nullptr;
        if (m_lost.isEmpty())
            say(m_kept);
        m_kept.clear();
        m_lost.clear();
        m_undelivered = {};
    }

    void say(const QList<Kept>& keys) const
    {
        if (const QString what = typed(keys); m_undelivered && !what.isEmpty())
            m_undelivered(what);
    }

    QWidget* m_awaited = nullptr; // none once it is destroyed
    std::function<void(const QString&)> m_undelivered;
    QList<Kept> m_kept;
    QList<Kept> m_lost; // given up for the window awaited, and those after them (lost())
    bool m_handingOn = false;
};

} // namespace

namespace KeyHold {

void until(QWidget* window, std::function<void(const QString& typed)> undelivered)
{
    if (qApp)
        Keeper::instance().await(window, std::move(undelivered));
}

QString notKeeping()
{
    if (!qApp)
        return u"there is no application"_s;
    if (WindowSystem::synchronousWindowSystemEvents)
        return u"the platform has Qt take the desktop's events at once, past any keeper"_s;
    if (!Keeper::instance().takesTheKeys())
        return u"another handler of the desktop's events was installed before the keeper"_s;
    return {};
}

} // namespace KeyHold

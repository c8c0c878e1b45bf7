#include "Press.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// The program's own clock, in ms: when keys reach it and windows come on the screen.
qint64 programNow()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// A key pressed afresh: when it went down, by the keyboard's clock, and when it reached the program.
struct KeyDown {
    quint64 at = 0;
    qint64 came = 0;
};

// Whether `later` comes less than `ms` after `earlier` on the keyboard's clock. The window system
// counts in 32 bits and starts again from 0 every 49 days. A key that seems to come before the one
// it follows has a time from another clock (a key made by a program, an input method's), and says
// nothing: the program's own clock judges it.
bool within(quint64 earlier, quint64 later, int ms)
{
    const qint32 apart = qint32(quint32(later) - quint32(earlier));
    return apart >= 0 && apart < ms;
}

class Arming;

// Notes each key pressed afresh, and stops the press keys that come too soon for a window armed
// against them, with their repeats and releases. Each key event is judged once, where it is first
// offered (then to the parents of the widget it went to).
class KeyClock : public QObject {
public:
    explicit KeyClock(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

    std::optional<KeyDown> last() const { return m_last; }
    void arm(Arming* arming) { m_armed.append(arming); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stops(const QKeyEvent* event, const QWidget* receiver);
    Arming* armingOf(const QWidget* receiver);

    struct Seen {
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 at = 0;
        bool repeat = false;
        bool operator==(const Seen&) const = default;
    };
    Seen m_seen;
    bool m_seenStops = false;
    std::optional<KeyDown> m_last;
    QSet<int> m_stopped; // keys pressed too soon and not yet let go
    QList<QPointer<Arming>> m_armed;
};

QPointer<KeyClock>& keyClock()
{
    static QPointer<KeyClock> clock;
    return clock;
}

// A window kept from the keys pressed before the person could have seen it: it notes when it first
// comes on the screen, and the last key pressed before that.
class Arming : public QObject {
public:
    Arming(QWidget* window, std::function<void()> stopped)
        : QObject(window)
        , m_window(window)
        , m_stopped(std::move(stopped))
    {
        window->installEventFilter(this);
    }

    const QWidget* window() const { return m_window; }

    bool tooSoon(const QKeyEvent* event) const
    {
        if (!m_seenAt)
            return true;
        if (m_before && within(m_before->at, event->timestamp(), Press::kSeenMs))
            return true;
        return programNow() - *m_seenAt < Press::kSeenMs;
    }

    void stopped() const
    {
        if (m_stopped)
            m_stopped();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = m_window->windowHandle();
        if (watched == m_window && event->type() == QEvent::Show && handle)
            handle->installEventFilter(this);
        else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed() && !m_seenAt) {
            m_seenAt = programNow();
            m_before = keyClock() ? keyClock()->last() : std::nullopt;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_stopped;
    std::optional<qint64> m_seenAt;
    std::optional<KeyDown> m_before;
};

bool KeyClock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The window system hands a key to the window, which hands it on to the widget with the keyboard:
    // judged there, where it lands.
    const auto* receiver = qobject_cast<const QWidget*>(watched);
    if (key->timestamp() == 0 || !receiver)
        return false;
    const Seen seen { event->type(), key->key(), key->timestamp(), key->isAutoRepeat() };
    if (seen != m_seen) {
        m_seen = seen;
        m_seenStops = stops(key, receiver);
    }
    if (!m_seenStops)
        return false;
    event->accept();
    return true;
}

bool KeyClock::stops(const QKeyEvent* event, const QWidget* receiver)
{
    const int key = event->key();
    if (event->type() == QEvent::KeyRelease)
        return event->isAutoRepeat() ? m_stopped.contains(key) : m_stopped.remove(key);
    // A key held since it was stopped stays stopped; one pressed afresh is judged afresh.
    if (event->isAutoRepeat())
        return m_stopped.contains(key);
    m_stopped.remove(key);
    const Arming* arming = armingOf(receiver);
    const bool soon = arming && Press::isPressKey(event) && Press::acts(event, receiver) && arming->tooSoon(event);
    m_last = KeyDown { event->timestamp(), programNow() };
    if (soon) {
        m_stopped.insert(key);
        arming->stopped();
    }
    return soon;
}

Arming* KeyClock::armingOf(const QWidget* receiver)
{
    m_armed.removeAll(nullptr);
    const QWidget* window = receiver ? receiver->window() : nullptr;
    for (Arming* arming : std::as_const(m_armed)) {
        if (window && arming->window() == window)
            return arming;
    }
    return nullptr;
}

} // namespace

namespace Press {

void watchKeys()
{
    if (!keyClock())
        keyClock() = new KeyClock(qApp);
}

void armWhenSeen(QWidget* window, std::function<void()> stopped)
{
    watchKeys();
    keyClock()->arm(new Arming(window, std::move(stopped)));
}

} // namespace Press

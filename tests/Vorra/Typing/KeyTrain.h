#pragma once

#include "Typist.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// Key events sent one at a time from the event loop, each stamped by the keyboard's clock and sent
// where the keyboard is as it comes, with the loop turning between two (Typist::settle). A key that
// opens a window with an event loop of its own (the folder chooser, a question) does not hold up the
// rest: they go on from inside that loop, as a person's keys come whatever the program is doing.
class KeyTrain : public QObject {
public:
    // A press `after` ms after the key before, let go a few ms later, as Typist::press.
    void press(int key, int after, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const quint64 at = Typist::keyboardClock() += quint64(after);
        m_keys.append({ QEvent::KeyPress, key, at, false, modifiers });
        m_keys.append({ QEvent::KeyRelease, key, at + quint64(std::min(8, after / 2)), false, modifiers });
    }

    // Held for a second, pressed `after` ms after the key before, the desktop repeating it from 500 ms
    // on every 40 ms: a release and a press at the same time, marked as repeats or not.
    void hold(int key, int after, bool marked, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const quint64 at = Typist::keyboardClock() += quint64(after);
        m_keys.append({ QEvent::KeyPress, key, at, false, modifiers });
        for (quint64 repeat = 500; repeat < 1000; repeat += 40) {
            m_keys.append({ QEvent::KeyRelease, key, at + repeat, marked, modifiers });
            m_keys.append({ QEvent::KeyPress, key, at + repeat, marked, modifiers });
        }
        Typist::keyboardClock() = at + 1000;
        m_keys.append({ QEvent::KeyRelease, key, at + 1000, false, modifiers });
    }

    // Sends the keys from the event loop; `then` runs once the last has been sent and the loop has
    // turned, wherever the loop is then (inside a window's own).
    void run(std::function<void()> then = {})
    {
        m_then = std::move(then);
        QTimer::singleShot(0, this, [this] { next(); });
    }

    bool done() const { return m_done; }

private:
    struct Key {
        QEvent::Type type;
        int key;
        quint64 at;
        bool repeat;
        Qt::KeyboardModifiers modifiers;
    };

    void next()
    {
        if (m_next == m_keys.size()) {
            if (m_then)
                m_then();
            m_done = true;
            return;
        }
        const Key key = m_keys.at(m_next++);
        // Should the key open a window that turns the loop itself, the rest go on from inside it.
        m_sending = true;
        QTimer::singleShot(0, this, [this, sent = m_next] {
            if (m_sending && m_next == sent) {
                m_sending = false;
                next();
            }
        });
        Typist::sendKey(key.type, key.key, key.at, key.repeat, key.modifiers);
        if (!std::exchange(m_sending, false))
            return;
        Typist::settle();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    QList<Key> m_keys;
    qsizetype m_next = 0;
    bool m_sending = false;
    bool m_done = false;
    std::function<void()> m_then;
};

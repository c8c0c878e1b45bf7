#pragma once

#include <QEvent>

// What the widget a press key or a shortcut's key landed on, or the nearest above it in its window that
// accepts the event, hears when the key pressed nothing there, as the rest of a burst whose first press
// acted (KeyBursts): `key` with its modifiers, whether the burst began in another window, before this
// one was shown, or in this one, and why the press was taken as the burst's. Not for the repeats of a
// key held.
namespace Press {

class Refused : public QEvent {
public:
    enum class Why {
        soonAfter, // pressed again sooner than a person means a key again
        whileHeld, // pressed again at a person's pace, but before the press before was seen let go
    };
    Refused(QKeyCombination key, bool beganBefore, Why why);
    static QEvent::Type eventType();
    QKeyCombination key() const { return m_key; }
    bool beganBefore() const { return m_beganBefore; }
    Why why() const { return m_why; }

private:
    QKeyCombination m_key;
    bool m_beganBefore;
    Why m_why;
};

} // namespace Press

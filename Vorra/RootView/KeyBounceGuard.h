#pragma once

#include <QObject>
#include <QSet>

class QKeyEvent;

// Has a key that bounces or repeats act once. After a key has acted (closed a dialog, as a sheet
// closes once it has recorded or a question once it is answered; or, Return, Enter or Space,
// pressed a button, a button drawn in a list's row or a menu's item), the same key pressed again
// within two of the desktop's key-repeat intervals of its press before, or repeating as it is
// held, is no new press, and nothing takes it: not the button that opened the sheet, which has
// the keyboard back, nor a sheet that button would open again. Another key, or the same key
// pressed later, is a new press, and so is every key from then on. Key events that carry no time,
// which only a program sends, are taken as they come. Installed on the application while its
// parent lives.
class KeyBounceGuard : public QObject {
    Q_OBJECT
public:
    explicit KeyBounceGuard(QObject* parent);
    ~KeyBounceGuard() override;

    // The interval of the desktop's key repeat, in ms.
    static int repeatInterval();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key is handled in this turn of the event loop: a dialog that closes in it was closed by it.
    void keyTurn();
    // Whether the key event is taken: decided once for an event offered to several objects in turn
    // (as a shortcut first, then to the window, the widget with the keyboard and those above it).
    bool taken(const QKeyEvent* event);
    bool decide(const QKeyEvent* event);
    // Whether a press of the key on the object acts: a button, a list's row, a menu's item.
    static bool acts(const QObject* watched, const QKeyEvent* event);

    struct Seen {
        bool press = false;
        int key = 0;
        quint64 at = 0;
        bool repeat = false;
        bool operator==(const Seen&) const = default;
    };
    Seen m_seen;
    bool m_seenTaken = true;
    bool m_keyTurn = false;
    bool m_keyTurnEnding = false;
    bool m_holding = false; // the last key pressed acted: its bounces and repeats are not taken
    int m_key = 0; // the last key pressed, and when
    quint64 m_pressedAt = 0;
    QSet<int> m_dropped; // keys pressed afresh and not taken: their release is not taken either
};

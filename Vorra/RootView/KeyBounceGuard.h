#pragma once

#include <QObject>
#include <QSet>

class QKeyEvent;
class QWidget;

// Has a key that repeats or bounces act once, as Press says, whatever holds the keyboard when the
// repeats and bounces come: the button that opened a sheet, the sheet opened again, a question, a
// menu. It is decided by the keys alone (each press, its release, the key's own repeat flag and the
// keyboard's timestamps), never by when a window happens to close, which on a busy machine may be
// turns of the event loop after the key that closed it.
//
// A key that acts where it is pressed (Space, Return, Enter, Escape, Delete or Backspace anywhere
// but in text they type into, and any key that makes a shortcut act) acts once: its repeats while it
// is held are taken by nothing, and neither is the same key pressed again within two of the
// desktop's key-repeat intervals of its press or release before (a bounce, or a repeat the window
// system did not mark). Nor does a key's repeat anywhere press anything: a repeat of Return in a box
// of one line is not a second Return for the sheet. A key that types or moves (a letter, an arrow,
// Space in a box) repeats as the desktop repeats it. Another key, or the same key pressed later, is
// a new press. Key events that carry no time, which only a program sends, are taken as they come.
//
// A key that only changes what another key means (Shift, Ctrl, Alt) acts on nothing by itself but
// in a menu, which closes when Alt goes down: its repeats are taken by nothing, and neither is its
// bounce. And a menu opened by keys (Alt+F) stays open: the keys held as it opened reach it no more
// until they are pressed afresh, neither their repeats nor their release.
//
// Installed on the application while its parent lives.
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
    // Whether the key event is taken: decided once for an event offered to several objects in turn
    // (as a shortcut first, then to the widget with the keyboard and those above it), where it is
    // first offered.
    bool taken(const QKeyEvent* event, const QWidget* receiver);
    bool decide(const QKeyEvent* event, const QWidget* receiver);
    bool decideRelease(const QKeyEvent* event);
    // Whether a press of the key at `at` comes within the bounce of the key's last press or release.
    bool isBounce(int key, quint64 at) const;
    bool decideModifier(const QKeyEvent* event);
    // Notes which keys are down; whether the event is one of a key held as the open menu opened.
    bool heldForMenu(const QKeyEvent* event);

    struct Seen {
        bool press = false;
        int key = 0;
        quint64 at = 0;
        bool repeat = false;
        bool operator==(const Seen&) const = default;
    };
    Seen m_seen;
    bool m_seenTaken = true;

    // The last key pressed afresh, when it last went down or up, and whether its press acted.
    int m_key = 0;
    quint64 m_touchedAt = 0;
    bool m_acted = false;
    QSet<int> m_dropped; // keys pressed afresh and not taken: their release is not taken either

    // The modifier pressed or let go last, and when.
    int m_modifier = 0;
    quint64 m_modifierAt = 0;

    QSet<int> m_down; // the keys down now
    QSet<int> m_menuKeys; // the keys that were down as the open menu opened, until each is let go
};

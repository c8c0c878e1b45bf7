#pragma once

#include <QElapsedTimer>
#include <QList>

#include <optional>

class QKeyEvent;

// The keys a screen reader heard first. A screen reader that listens to the keys (to speak them, or
// to take its own) hears each before the program: Qt's bridge to it takes each key the desktop sends,
// once that was offered as a shortcut, and hands on a copy when the screen reader lets it pass: one
// made by a program (not spontaneous) and with no time, which Qt offers as a shortcut again before
// the widgets have it. Such a copy is no new key. A press's copy is that press, with the verdict it
// had, the copies coming in the order the desktop sent the presses; a release's copy is the key let
// go as it comes, by the keyboard's clock. The copy of a release meant for a window that its press
// blocked (a sheet opened by Return over it) never comes: the key is then taken as held for as long as
// a desktop waits before it repeats a key (KeyBursts), as when a question takes its release.
class HeardKeys {
public:
    // How long the copy of a press may take to come, and how many presses may wait for theirs.
    static constexpr qint64 kWaitMs = 10'000;
    static constexpr qsizetype kWaiting = 64;

    // A press the desktop sent was judged, where it was first offered, at `at` by the keyboard's clock.
    void heard(int key, bool repeat, quint64 at, bool passes);
    // The desktop's press at `at` reached the widgets itself: no copy of it comes.
    void delivered(quint64 at);
    // The press judged last was taken as a shortcut, and reaches no widget: no copy of it comes.
    void takenAsShortcut();

    // Whether the key event is a copy as said above: made by a program, with no time, once the desktop
    // has sent a key.
    bool isCopy(const QKeyEvent* event) const;
    // For the copy of a press, first offered: the verdict of the press it copies, or none when it copies
    // no press heard.
    std::optional<bool> pressCopied(const QKeyEvent* event);
    // Now by the keyboard's clock, going on from the last key the desktop sent: when the copy of a
    // release comes.
    quint64 keyboardNow() const;

private:
    struct Press {
        int key = 0;
        bool repeat = false;
        bool passes = true;
        quint64 at = 0;
        qint64 heardMs = 0;
    };

    QList<Press> m_waiting; // the oldest first
    // The press whose copy was offered as a shortcut, and is offered to the widgets next.
    std::optional<Press> m_asShortcut;
    quint64 m_lastAt = 0;
    qint64 m_lastMs = 0;
    QElapsedTimer m_clock;
};

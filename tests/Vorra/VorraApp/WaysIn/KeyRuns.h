#pragma once

// Keys as the window system delivers them, several in a row: a key pressed again and again as one
// burst (bouncing, or at a person's quickest pace), or held until the desktop repeats it, each stamped
// by the keyboard's clock and sent when the program's clock says, into whatever loop runs by then.

#include "Vorra/Typing/Typist.h"
#include "support/Patience.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

// A person's own press after a pause, by the keyboard's clock: the same key pressed again that much
// later, or after another key, is a press of its own, never one of a burst (whose presses come at a
// person's quickest pace, 85 to 300 ms apart, or faster as a key bounces).
constexpr int kFreshMs = 1200;

// How long a person who reads a sheet before answering it takes to.
constexpr int kReadsMs = 600;

// Keys as the window system delivers them: each stamped by the keyboard's clock and sent as much
// later than the first by the program's clock as its stamp says, to wherever the keyboard is as it
// comes, from inside whatever loop the program runs by then (a folder chooser's, opened by the
// first). A key that comes while no window of the program has the keyboard (one closed by the key
// before hands it on) waits for one, as keys on a busy machine reach the program only then.
class KeyRun {
public:
    // The keys go out `pace` times as fast by the program's clock as their stamps say (a long hold's
    // repeats come closer together), their stamps as the keyboard's clock has them.
    explicit KeyRun(int pace = 1)
        : m_pace(pace)
    {
    }

    void add(
        QEvent::Type type, int key, quint64 at, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_keys.append({ type, key, at, repeat, modifiers });
    }

    // A press and its release, `after` ms after the key before by the keyboard's clock.
    void press(int key, int after, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const quint64 at = Typist::keyboardClock() += quint64(after);
        add(QEvent::KeyPress, key, at, false, modifiers);
        add(QEvent::KeyRelease, key, at + quint64(std::min(8, after / 2)), false, modifiers);
    }

    // Whether keys are being sent now: the person is still pressing.
    static bool playing() { return playingNow(); }

    // Sends them all, and returns once every one has gone and the loop has turned after it. Each is
    // sent from a timer of its own, the next one's set going first: a key that opens a window with
    // a loop of its own (the folder chooser) does not keep the keys after it from coming into it.
    void play()
    {
        if (m_keys.isEmpty())
            return;
        playingNow() = true;
        QObject context;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer waiting;
        qsizetype next = 0;
        std::function<void()> step;
        const auto due
            = [&](qsizetype i) { return int(qint64(m_keys.at(i).at - m_keys.first().at) / m_pace - clock.elapsed()); };
        step = [&] {
            // A window on its way to the screen is waited for however long a busy machine takes; one
            // there whose keyboard lands on no box yet, a moment, and the key goes to the window.
            const bool keyboardThere = QApplication::focusWidget() || QApplication::activePopupWidget();
            const int patience = QApplication::activeWindow() ? 2000 : kPatientMs;
            if (!keyboardThere && (!waiting.isValid() || waiting.elapsed() < patience)) {
                if (!waiting.isValid())
                    waiting.start();
                QTimer::singleShot(2, &context, step);
                return;
            }
            waiting.invalidate();
            const Key k = m_keys.at(next++);
            if (next < m_keys.size())
                QTimer::singleShot(std::max(0, due(next)), &context, step);
            else
                playingNow() = false; // the last may open a window that waits for the person
            Typist::sendKey(k.type, k.key, k.at, k.repeat, k.modifiers);
        };
        QTimer::singleShot(0, &context, step);
        (void)QTest::qWaitFor([&] { return next >= m_keys.size(); }, kPatientMs);
        playingNow() = false;
        Typist::keyboardClock() = std::max(Typist::keyboardClock(), m_keys.last().at);
        Typist::settle();
    }

private:
    static bool& playingNow()
    {
        static bool now = false;
        return now;
    }

    struct Key {
        QEvent::Type type;
        int key;
        quint64 at;
        bool repeat;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Key> m_keys;
    int m_pace = 1;
};

// How the desktop repeats a held key: as the X server sends each repeat (a release and a press at
// one time, which Qt marks as a repeat), as a keyboard that tells its repeats sends them (a press
// alone, marked), or as a busy machine hands the X server's pair on, apart, so that Qt cannot tell
// it from a press of its own (unmarked).
enum class Repeats { marked, pressesMarked, unmarked };

// A key held down `heldMs` where the keyboard is, pressed afresh, as the desktop repeats it: a
// repeat every 33 ms from 500 ms on (by the keyboard's clock; they reach the program three times as
// fast, as they do once a busy machine catches up).
void holdKey(int key, int heldMs, Repeats repeats)
{
    KeyRun run(3);
    const quint64 at = Typist::keyboardClock() += kFreshMs;
    run.add(QEvent::KeyPress, key, at);
    const bool marked = repeats != Repeats::unmarked;
    for (int repeat = 500; repeat < heldMs; repeat += 33) {
        if (repeats != Repeats::pressesMarked)
            run.add(QEvent::KeyRelease, key, at + quint64(repeat), marked);
        run.add(QEvent::KeyPress, key, at + quint64(repeat), marked);
    }
    run.add(QEvent::KeyRelease, key, at + quint64(heldMs));
    run.play();
}

// The key pressed afresh and again, `gaps` ms apart after the first, as a burst: bouncing (20 ms
// apart), or pressed again and again by someone not sure it took.
void pressBurst(int key, const QList<int>& gaps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    KeyRun run;
    run.press(key, kFreshMs, modifiers);
    for (const int gap : gaps)
        run.press(key, gap, modifiers);
    run.play();
}

} // namespace WaysIn

} // namespace

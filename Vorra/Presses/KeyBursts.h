#pragma once

#include <QSet>
#include <QtGlobal>

// The life of the keys as a hand makes them, told one key event at a time where it lands, and which
// of them may act there. It is decided by the keys alone (each press, its release, the key's own
// repeat flag and the keyboard's timestamps), never by when a window happens to show or close, which
// on a busy machine may be turns of the event loop after the key that did it.
//
// A key that acts (a press key, Escape, Delete or Backspace where they do not type, a shortcut) acts
// once for the burst it belongs to: the first press acts where it lands, as any press does, and the
// rest of the burst acts nowhere. A burst is the key's repeats while it is held, marked as repeats or
// not (a repeat the window system did not mark comes as a release and a press at the same time), and
// the same key with the same modifiers pressed again, with no other key pressed or click between,
// sooner than a person's deliberate pace after its last press, however long that was held (for a press
// key and a shortcut's keys kBurstMs, for any other key two of the desktop's repeat intervals, which
// only a bounce comes within), or within a bounce of its release, as contacts chatter when they part.
// So Return pressed five times 200 ms apart records once and opens nothing after, Ctrl+N pressed three
// times 150 ms apart makes one expense, a second Return 450 ms after the first acts whether the first
// was tapped or pressed firmly, and any other key (a figure typed) or a click ends the burst, and the
// Return after it acts at once. A key not seen let go since its press is taken as held for as long as
// a desktop waits before it repeats a key, kHeldMs: a press of it meanwhile, at whatever pace, is of
// its burst (its release may have gone to a window that a question the press opened blocks). A key
// that types or moves (a letter, an arrow, Space in a box) repeats as the desktop repeats it, but the
// burst of a press key or a shortcut never acts in a window other than the one it began in: one shown
// since (a sheet, a question, the folder chooser) or the one the keyboard went back to as a sheet
// closed.
//
// A key a program sends carries no time: it is taken as it comes, and ends the burst as another key
// does. A key whose time is from another clock (an input method's) seems to come before the last, and
// so begins a burst of its own. A key that only changes what another means (Shift, Ctrl, Alt) ends no
// burst and acts on nothing by itself but in a menu, which closes when Alt goes down: its repeats and
// its bounce are taken by nothing. And a menu opened by keys stays open: the keys held as it opened
// reach it no more until they are pressed afresh, neither their repeats nor their release.
class KeyBursts {
public:
    // A person presses a key again no sooner than this after its last press when they mean it again
    // (they have looked at what the first did); presses 85 to 300 ms apart are one burst.
    static constexpr int kBurstMs = 400;
    // The longest a desktop waits before it repeats a key held, about.
    static constexpr int kHeldMs = 1000;

    // A key event where it lands.
    struct Stroke {
        int key = 0;
        bool down = true; // a press (or the same press offered first as a shortcut), else a release
        quint64 at = 0; // when, by the keyboard's clock: 0 when a program sent it
        bool repeat = false; // marked by the window system as a repeat of the key held
        bool acts = false; // it acts where it lands rather than type or move (Press::acts)
        const void* window = nullptr; // the window it lands in
        bool menuOpen = false; // a menu is open, which takes every key
        Qt::KeyboardModifiers modifiers = {}; // held with the key, the keypad's aside
    };

    enum class Verdict {
        passes,
        refused, // taken by nothing, with nothing to say (a repeat, a release, a bounce)
        again, // a press key or a shortcut pressed again in the burst, in the window the burst began in
        shownSince, // a press key or a shortcut pressed again in the burst, in a window it did not begin in
    };

    Verdict judge(const Stroke& stroke);
    // Whether the press judged last was of the burst only for its key seemed still held (not seen let
    // go since its last press, which came longer than the burst's pace before), rather than pressed
    // again soon after.
    bool seemedHeld() const { return m_seemedHeld; }
    // Whether a shortcut that the key judged last makes may act: not for a key held that repeats.
    // The key that made it act has acted.
    bool shortcutActs();
    // The pointer went down: the burst is over.
    void clicked();
    // A menu opened: the keys down now reach it no more until pressed afresh.
    void menuOpened();

    // The interval of the desktop's key repeat, in ms.
    static int repeatInterval();

private:
    Verdict press(const Stroke& stroke);
    Verdict release(const Stroke& stroke);
    Verdict modifier(const Stroke& stroke);
    bool heldForMenu(const Stroke& stroke);
    // Whether a press of the burst's key after its first (a repeat, or the key again) may pass.
    bool passesInBurst(const Stroke& stroke) const;
    // How soon after its last press the burst's key pressed again belongs to the burst: a press key's
    // and a shortcut's at a person's pace, any other key's only as a bounce or a late repeat does.
    int pace(int key) const;

    struct Burst {
        int key = 0;
        Qt::KeyboardModifiers modifiers = {};
        quint64 pressedAt = 0; // the key's last press, or repeat
        quint64 letGoAt = 0; // its last release, 0 while it has none
        bool down = false; // not seen let go since its last press
        bool acted = false;
        bool shortcut = false; // it acted as a shortcut
        const void* window = nullptr;
    };
    Burst m_burst;
    QSet<int> m_refused; // keys whose press was refused and that are not let go yet
    bool m_lastRepeats = false; // the key judged last is a repeat pressed
    bool m_seemedHeld = false;

    // The modifier pressed or let go last, and when.
    int m_modifier = 0;
    quint64 m_modifierAt = 0;

    QSet<int> m_down; // the keys down now
    QSet<int> m_menuKeys; // the keys that were down as the open menu opened, until each is let go
};

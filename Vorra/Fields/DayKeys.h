#pragma once

class QKeyEvent;

// Which key does what in a date field, from what the field holds.
namespace DayKeys {

// What the field holds, as far as a key's meaning goes.
struct Held {
    bool holds = false; // a day the person has not yet left the field with
    bool typing = false; // keys typed
    bool makesNoDay = false; // keys typed that make no real day
    bool putsBack = true; // Escape puts back what the field holds (EscapeKey): not in a sheet
};

// Whether the key ends the keys typed into the field before it acts: one that moves the keyboard or
// commits what the field holds (Return, Enter, Tab, Shift+Tab, Escape, an arrow, Page Up, Page Down,
// Home, End), a function key, or a shortcut's (held with Ctrl or Alt, or bound as a shortcut that
// acts now: KeyText::isBoundShortcut). No other key ends them: one that brings no text changes
// nothing (a media key, Insert, Pause, Katakana, a key of no code at all).
bool endsTyping(const QKeyEvent& key);

// What a key pressed in the field does.
enum class Does {
    passes, // the date edit's: a modifier on its own (Shift before a capital), Backspace with nothing typed
    types, // a key of text: typed on; one that brings only what no one sees changes nothing and ends nothing
    ignores, // a key of no text that ends nothing (endsTyping): changes nothing
    erases, // Backspace: takes the last key typed back
    pastes, // Ctrl+V, Shift+Insert: the clipboard's text, read whole
    opens, // F4, Alt+Down: the calendar
    putsBack, // Escape: the day the field had, when it holds another; else the date edit's
    steps, // Up, Down, PageUp, PageDown (ten steps with Ctrl): the keys typed end held; the date edit steps
    movesPart, // Left, Right: the keys typed end held; the part before or after is selected
    moves, // Home, End: the keys typed end held; the date edit moves
    refuses, // Return on keys that make no real day: refused, the keys stay to be mended
    stays, // a shortcut no one took, on keys that make no real day: nothing to act on, the keys stay
    ends, // any other key that ends the typing: what the field holds is reported before the key acts
};
Does doesOf(const QKeyEvent& key, const Held& held);

// What the field does with a key before any shortcut can take it.
enum class BeforeShortcut {
    leaves, // the shortcut's, if there is one
    takes, // the field's own keys, Escape while the field holds a day, Return on keys that make no day
    reports, // a key that ends the typing (Tab, Return, a shortcut: Ctrl+N, a sheet's Ctrl+Return) acts
             // on the day the field holds, once it is reported
};
BeforeShortcut beforeShortcut(const QKeyEvent& key, const Held& held);

} // namespace DayKeys

#pragma once

class QKeyEvent;

// What a key does in a date field.
namespace DayKeys {

// What a key does to the keys typed into the field.
enum class Role {
    types, // a character: typed on
    erases, // Backspace: takes the last key typed back
    modifies, // a modifier pressed on its own (Shift before a capital): nothing yet
    ends, // any other key: the typing ends before it acts
};

// The keys the field acts on itself, which no shortcut takes from it and which leave nothing.
enum class Own {
    none,
    pastes, // Ctrl+V, Shift+Insert: the clipboard's text, read whole
    opens, // F4, Alt+Down: the calendar
    putsBack, // Escape: the day the field had
    steps, // Up, Down, PageUp, PageDown (ten steps with Ctrl): the day stepped, held
    moves, // Left, Right, Home, End: another part
};

bool isReturn(const QKeyEvent& key);
Role roleOf(const QKeyEvent& key);
Own ownOf(const QKeyEvent& key);
// A key held with Ctrl, Alt or Meta: a shortcut's, if any.
bool isShortcut(const QKeyEvent& key);

} // namespace DayKeys

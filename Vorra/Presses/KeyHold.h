#pragma once

#include <QString>

#include <functional>

class QWidget;

// Keys typed while a window opens reach that window. From the press that opens a window (a sheet)
// until the window holds the keyboard, which the desktop gives it a moment after it shows (100 to
// 550 ms, more on a busy machine), every key the desktop sends the program is kept; once the window
// holds the keyboard they go to it in the order typed, before any key typed after them, as if it had
// shown at once. Left alone, those keys go to the window that had the keyboard, which the sheet blocks
// from the moment it shows, and Qt drops a key to a blocked window before anything of the program
// hears of it: «5» lost and «0» typed over the whole balance, or both lost and Return recording the
// balance.
//
// They are kept where the desktop hands them to Qt, before Qt decides where they go, which is the
// same for every platform Qt runs on. A key kept is never dropped in silence: when the window closes
// before it holds the keyboard, or another window (not one it blocks) takes the keyboard first, what
// was typed is handed to `undelivered` to be shown and said, and the keys after go where Qt sends
// them. When the keys go on kGiveUpMs by the keyboard's clock with the window still without the
// keyboard, they are given up and said, and so is every key after until it has it and the keys pause
// kLookMs, as a person's do who looks at what it shows: none reaches it without those typed before it,
// so a Return never records a figure whose digits were lost. A key typed after one that closed the
// window goes where the keyboard is then, as it would have.
namespace KeyHold {

// How long the keys typed into a window that does not take the keyboard are kept for it, from the
// first, by the keyboard's clock.
constexpr int kGiveUpMs = 2000;
// How long the keys pause, by the keyboard's clock, before a person presses one meaning what the window
// shows once it has the keyboard, after keys typed for it were given up.
constexpr int kLookMs = 1000;

// Keeps the keys from now until `window` holds the keyboard, as said above. `undelivered` is given
// what was typed («50», Return) when the keys cannot reach it; nothing when only keys let go were
// kept. Asked again for another window before the first held the keyboard, the keys kept so far are
// the other's.
void until(QWidget* window, std::function<void(const QString& typed)> undelivered);

// Why keys cannot be kept in this program, or nothing when they can: Qt does not hand the desktop's
// keys to the program's keeper first (another was given that place before, or the platform has Qt
// take its events at once).
QString notKeeping();

} // namespace KeyHold

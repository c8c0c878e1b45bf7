#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// Keys typed while a window of the program opens reach that window. Every window the program opens
// (a sheet, the settings, a question, a file or folder chooser) shows as the press that opens it is
// handled, whatever the press was: a menu's item let go or chosen with Return, a shortcut, a button,
// Return on a row, a click. From then until the desktop gives it the keyboard, a moment after it shows
// (100 to 550 ms, more on a busy machine), every key the desktop sends the program is kept; once the
// window holds the keyboard they go to it in the order typed, before any key typed after them, as if
// it had shown with the keyboard. Left alone, those keys go to the window that had the keyboard: a
// window that the new one blocks drops them before anything of the program hears of them («5» lost
// and «0» typed over the whole balance, or both lost and Return recording the balance), and one it
// does not block (the window behind the settings) takes them as typed there.
//
// They are kept where the desktop hands them to Qt, before Qt decides where they go
// (DesktopEventHook), which is the same for every platform Qt runs on, whatever other window of the
// program the desktop makes active on the way. A key kept is never dropped in silence: when the window
// closes before it holds the keyboard, or the person presses the pointer in a window it leaves free to
// work in, what was typed is said (sayUndelivered) and the keys after go where Qt sends them. When
// the keys go on kGiveUpMs by the keyboard's clock with the window still without the keyboard, they
// are given up and said; where the window blocks the one with the keyboard, so is every key after
// until it has it and the keys pause kLookMs, as a person's do who looks at what it shows: none
// reaches it without those typed before it, so a Return never records a figure whose digits were
// lost. A key typed after one that closed the window goes where the keyboard is then, as it would have.
//
// On a Qt the program was not built with there is no hook, and keys go where Qt sends them; the
// program's log says so once.
namespace KeyHold {

// How long the keys typed into a window that does not take the keyboard are kept for it, from the
// first, by the keyboard's clock.
constexpr int kGiveUpMs = 2000;
// How long the keys pause, by the keyboard's clock, before a person presses one meaning what the window
// shows once it has the keyboard, after keys typed for it were given up.
constexpr int kLookMs = 1000;

// A window of the program has shown. Unless it is one the desktop gives no keyboard (a menu, a tip,
// a window shown without taking it) or holds it already, the keys are kept for it from now on, as
// said above; and the keys kept for another window that does not hold the keyboard yet are its.
// The program's one watch of its events (PressWatch) tells of every window as it shows.
void shown(QWidget* window);

// Has `say` tell, for as long as `context` lives, what was typed («50», Return) as a window opened
// that the keys could not reach, and the window's title (empty when it has none). Nothing is said of
// keys let go alone.
void sayUndelivered(QObject* context, std::function<void(const QString& typed, const QString& window)> say);

// Why keys cannot be kept in this program, or nothing when they can: there is no hook on the Qt it
// runs on (DesktopEventHook::unavailable), another handler was given the hook before, or the
// platform has Qt take its events at once.
QString notKeeping();

} // namespace KeyHold

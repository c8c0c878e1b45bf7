#pragma once

class QWindow;

// The keys the desktop sends to a window of the program that a modal window blocks: the window behind
// a sheet, a question or a chooser, which takes no key (Qt drops every key sent to it). A desktop gives
// such a window the keyboard when the person clicks it, and the person then types for the modal window
// over it, the one window there that takes keys: the keys go to that window, which is made active again.
namespace BlockedKeys {

// The window a key the desktop sent to `addressed` goes to: the modal window that blocks it (the one on
// top, where a modal window blocks another in turn), asked to be made active when it is not; else
// `addressed` itself.
QWindow* receiver(QWindow* addressed);

} // namespace BlockedKeys

#pragma once

#include <Qt>

class QWidget;

namespace KeyboardFocus {

// Whether the focus a widget has just been given for `reason` wears the keyboard's mark: it does
// when the person brought it with the keys (Tab or Shift+Tab while they work the window from the
// keyboard, or a shortcut), never for a click or a move the window made by itself (the control that
// held the focus going away hands it on "by Tab" too). The window coming back or a menu closing
// gives the focus back as it was: marked when it was before (`markedBefore`).
bool isMarked(const QWidget* widget, Qt::FocusReason reason, bool markedBefore);
// Whether the focus comes or goes for a while only: another window or a menu took it and gives it
// back as it was.
bool isPassing(Qt::FocusReason reason);

} // namespace KeyboardFocus

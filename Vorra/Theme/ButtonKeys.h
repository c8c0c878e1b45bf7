#pragma once

class QKeyEvent;
class QWidget;

namespace ButtonKeys {

// Whether a key pressed on a focused button presses it, as Space does: Return and Enter do too,
// but in a sheet, whose one primary button takes Return wherever the keyboard is.
bool presses(const QKeyEvent* event, const QWidget* button);

} // namespace ButtonKeys

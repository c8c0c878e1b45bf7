#include "KeyboardFocus.h"

#include <QWidget>

namespace KeyboardFocus {

bool isMarked(const QWidget* widget, Qt::FocusReason reason, bool markedBefore)
{
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return markedBefore;
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // Set by a Tab key press, cleared by a click in the window.
        return widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    case Qt::MouseFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::OtherFocusReason:
    case Qt::NoFocusReason:
        return false;
    }
    return false;
}

} // namespace KeyboardFocus

#include "KeyboardFocus.h"

#include <QWidget>

namespace KeyboardFocus {

bool isPassing(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool isMarked(const QWidget* widget, Qt::FocusReason reason, bool markedBefore)
{
    if (isPassing(reason))
        return markedBefore;
    switch (reason) {
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // Set by a Tab key press, cleared by a click in the window.
        return widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    default:
        return false;
    }
}

} // namespace KeyboardFocus

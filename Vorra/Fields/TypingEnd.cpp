/*
 * Sends the focused widget an event type registered once per run, and waits until it has been
 * handled.
 */
#include "TypingEnd.h"

#include <QApplication>
#include <QWidget>

namespace TypingEnd {

QEvent::Type eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void now()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        QEvent end(eventType());
        QApplication::sendEvent(focus, &end);
    }
}

} // namespace TypingEnd

#include "RefusedKey.h"

namespace Press {

Refused::Refused(QKeyCombination key, bool beganBefore, Why why)
    : QEvent(eventType())
    , m_key(key)
    , m_beganBefore(beganBefore)
    , m_why(why)
{
    ignore();
}

QEvent::Type Refused::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace Press

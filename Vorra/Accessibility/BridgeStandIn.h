#pragma once

#include <QString>

#include <functional>

class QAccessibleInterface;
class QDBusConnection;
class QDBusMessage;

// The program's own place in front of Qt's bridge to the desktop's accessibility bus. It stands
// where the bridge serves its objects and passes every call on to it, but for the calls the program
// answers itself, where what the bridge would say is not all there is to say (a state Qt's
// interfaces cannot carry, whether an edit was taken).
namespace BridgeStandIn {

// Answers a call for an object of the program, or leaves it to the bridge (returns false).
using Answer = std::function<bool(const QDBusMessage& call, QAccessibleInterface* object, const QDBusConnection& bus)>;

// Adds an answer, tried on every call before the bridge's.
void answer(Answer answer);
// Asks the bridge itself, on the program's own connection, as a screen reader would: what it
// answers the call (answered at once, in this thread).
QDBusMessage askTheBridge(const QDBusMessage& call, const QDBusConnection& bus);
// Takes its place in front of the bridge, once the bridge is there; from now on and whenever
// assistive technology connects later.
void standIn();
// Empty while it stands in front of the bridge; else why it does not: the bridge is not on the bus,
// or no longer serves its objects as the stand-in expects (Qt promises none of it).
QString notStanding();

} // namespace BridgeStandIn

#include "BusEvents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

// An object on the bus: the connection that serves it and its path, as the bus writes it "(so)".
struct BusObject {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusObject& object)
{
    argument.beginStructure();
    argument << object.service << object.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusObject& object)
{
    argument.beginStructure();
    argument >> object.service >> object.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(BusObject)

namespace {

// The bridge's connection to the accessibility bus, which it opens under this name.
QDBusConnection bridgeConnection()
{
    return QDBusConnection(u"a11y"_s);
}

// Where the bridge serves an interface: the application at "root", every other object under its
// unique id.
QString busPath(QAccessibleInterface* object)
{
    if (!object || !object->isValid())
        return u"/org/a11y/atspi/null"_s;
    if (object->role() == QAccessible::Application)
        return u"/org/a11y/atspi/accessible/root"_s;
    return u"/org/a11y/atspi/accessible/"_s + QString::number(QAccessible::uniqueId(object));
}

// Sends one event of the Object family with the bus's five arguments: its detail, two numbers, its
// data and the application it comes from.
void sendObjectEvent(QAccessibleInterface* source, const QString& member, const QString& detail, int first, int second,
    const QVariant& data)
{
    if (!QAccessible::isActive() || !source || !source->isValid())
        return;
    QDBusConnection bus = bridgeConnection();
    if (!bus.isConnected())
        return;
    static const bool registered = [] {
        qDBusRegisterMetaType<BusObject>();
        return true;
    }();
    Q_UNUSED(registered);
    QDBusMessage message = QDBusMessage::createSignal(busPath(source), u"org.a11y.atspi.Event.Object"_s, member);
    const BusObject application { bus.baseService(), QDBusObjectPath(u"/org/a11y/atspi/accessible/root"_s) };
    message << detail << first << second << QVariant::fromValue(QDBusVariant(data)) << QVariant::fromValue(application);
    bus.send(message);
}

} // namespace

namespace BusEvents {

void announce(QAccessibleInterface* source, const QString& text, bool assertive)
{
    // The politeness of a live region: 1 polite, 2 assertive.
    sendObjectEvent(source, u"Announcement"_s, QString(), assertive ? 2 : 1, 0, text);
}

void activeDescendantChanged(QAccessibleInterface* container, QAccessibleInterface* child)
{
    if (!child)
        return;
    const BusObject object { bridgeConnection().baseService(), QDBusObjectPath(busPath(child)) };
    sendObjectEvent(container, u"ActiveDescendantChanged"_s, QString(), 0, 0, QVariant::fromValue(object));
}

void selectionChanged(QAccessibleInterface* container)
{
    sendObjectEvent(container, u"SelectionChanged"_s, QString(), 0, 0, 0);
}

void stateChanged(QAccessibleInterface* object, const QString& state, bool on)
{
    sendObjectEvent(object, u"StateChanged"_s, state, on ? 1 : 0, 0, 0);
}

} // namespace BusEvents

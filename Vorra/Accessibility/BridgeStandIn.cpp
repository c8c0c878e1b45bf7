#include "BridgeStandIn.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the bridge serves every object but the application, on its own connection.
QString busObjectsPath()
{
    return u"/org/a11y/atspi/accessible"_s;
}

QDBusConnection busOfTheBridge()
{
    return QDBusConnection(u"a11y"_s);
}

QList<BridgeStandIn::Answer>& answers()
{
    static QList<BridgeStandIn::Answer> list;
    return list;
}

// Whether the program is asking the bridge itself: that call goes to the bridge.
bool& asking()
{
    static bool now = false;
    return now;
}

class StandIn : public QDBusVirtualObject {
public:
    explicit StandIn(QDBusVirtualObject* bridge)
        : QDBusVirtualObject(bridge)
        , m_bridge(bridge)
    {
    }

    QString introspect(const QString& path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (!m_bridge)
            return false;
        if (!asking() && message.type() == QDBusMessage::MethodCallMessage) {
            if (QAccessibleInterface* object = objectOf(message)) {
                for (const BridgeStandIn::Answer& answer : std::as_const(answers())) {
                    if (answer(message, object, connection))
                        return true;
                }
            }
        }
        return m_bridge->handleMessage(message, connection);
    }

private:
    static QAccessibleInterface* objectOf(const QDBusMessage& message)
    {
        bool isNumber = false;
        const QAccessible::Id id = message.path().section(u'/', -1).toUInt(&isNumber);
        QAccessibleInterface* object = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
        return object && object->isValid() ? object : nullptr;
    }

    QPointer<QDBusVirtualObject> m_bridge;
};

// What serves the bridge's objects where the stand-in expects them: the bridge, when the stand-in is
// not in its place yet, and why the stand-in is not standing in front of it (nothing once it is).
struct Serving {
    QDBusVirtualObject* bridge = nullptr;
    QString why;
};

// The stand-in relies on what Qt does not promise of its bridge: a connection of its own named
// "a11y", its objects served at one path by a virtual object that takes the paths under it too, and
// each object's path ending in the object's accessible id (StandIn::objectOf).
Serving serving()
{
    const QDBusConnection bus = busOfTheBridge();
    if (!bus.isConnected())
        return { nullptr, u"Qt's bridge has no connection named “a11y” to the accessibility bus"_s };
    QObject* object = bus.objectRegisteredAt(busObjectsPath());
    if (dynamic_cast<StandIn*>(object))
        return {};
    if (auto* bridge = qobject_cast<QDBusVirtualObject*>(object))
        return { bridge, u"the stand-in is not in the place of Qt's bridge"_s };
    return { nullptr,
        object ? u"what serves the objects at "_s + busObjectsPath() + u" is no virtual object"_s
               : u"nothing serves the objects at "_s + busObjectsPath() };
}

// Puts the stand-in where the bridge serves its objects, once the bridge is there.
void standInForTheBridge()
{
    QDBusVirtualObject* bridge = serving().bridge;
    if (!bridge)
        return;
    QDBusConnection bus = busOfTheBridge();
    auto* standIn = new StandIn(bridge);
    bus.unregisterObject(busObjectsPath());
    if (!bus.registerVirtualObject(busObjectsPath(), standIn, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(busObjectsPath(), bridge, QDBusConnection::SubPath);
        delete standIn;
    }
}

// Assistive technology connecting turns the bridge on, which serves its objects a moment later.
class Activation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, [] { standInForTheBridge(); });
    }
};

} // namespace

namespace BridgeStandIn {

void answer(Answer answer)
{
    answers().append(std::move(answer));
}

QDBusMessage askTheBridge(const QDBusMessage& call, const QDBusConnection& bus)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(bus.baseService(), call.path(), call.interface(), call.member());
    ask.setArguments(call.arguments());
    asking() = true;
    const QDBusMessage answer = bus.call(ask);
    asking() = false;
    return answer;
}

QString notStanding()
{
    return serving().why;
}

void standIn()
{
    static Activation* observer = [] {
        auto* activation = new Activation;
        QAccessible::installActivationObserver(activation);
        return activation;
    }();
    Q_UNUSED(observer);
    if (QAccessible::isActive())
        standInForTheBridge();
}

} // namespace BridgeStandIn

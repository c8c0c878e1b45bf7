#include "BusStates.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kInvalidEntry[] = "vorraInvalidEntry";
// The bus's number of the invalid-entry state: a bit of the state set's second word.
constexpr int kInvalidEntryBit = 36;

// Where the bridge serves every object but the application, on its own connection.
QString busObjectsPath()
{
    return u"/org/a11y/atspi/accessible"_s;
}

QDBusConnection busOfTheBridge()
{
    return QDBusConnection(u"a11y"_s);
}

// Stands where the bridge serves its objects and passes every call on to it, but for the states of
// an object that has one the bridge cannot give: those it takes from the bridge, asked on the
// program's own connection (which Qt answers at once, in this thread), and adds to.
class StateAmender : public QDBusVirtualObject {
public:
    explicit StateAmender(QDBusVirtualObject* bridge)
        : QDBusVirtualObject(bridge)
        , m_bridge(bridge)
    {
        qDBusRegisterMetaType<QList<uint>>();
    }

    QString introspect(const QString& path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (!m_bridge)
            return false;
        if (m_asking || !asksStatesOfInvalidEntry(message))
            return m_bridge->handleMessage(message, connection);
        QDBusMessage ask = QDBusMessage::createMethodCall(
            connection.baseService(), message.path(), message.interface(), message.member());
        m_asking = true;
        const QDBusMessage answer = connection.call(ask);
        m_asking = false;
        QList<uint> words = stateWords(answer);
        if (words.size() < 2)
            return m_bridge->handleMessage(message, connection);
        words[kInvalidEntryBit / 32] |= 1u << (kInvalidEntryBit % 32);
        return connection.send(message.createReply(QVariant::fromValue(words)));
    }

private:
    static bool asksStatesOfInvalidEntry(const QDBusMessage& message)
    {
        if (message.type() != QDBusMessage::MethodCallMessage || message.member() != u"GetState"_s
            || message.interface() != u"org.a11y.atspi.Accessible"_s)
            return false;
        bool isNumber = false;
        const QAccessible::Id id = message.path().section(u'/', -1).toUInt(&isNumber);
        QAccessibleInterface* object = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
        return object && object->isValid() && BusStates::isInvalidEntry(object->object());
    }

    // The state set of an answer, as the bus writes it (two words of bits).
    static QList<uint> stateWords(const QDBusMessage& answer)
    {
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return {};
        const QVariant words = answer.arguments().constFirst();
        if (words.canConvert<QDBusArgument>()) {
            QList<uint> read;
            words.value<QDBusArgument>() >> read;
            return read;
        }
        return words.value<QList<uint>>();
    }

    QPointer<QDBusVirtualObject> m_bridge;
    bool m_asking = false;
};

// Puts the amender where the bridge serves its objects, once the bridge is there.
void standInForTheBridge()
{
    QDBusConnection bus = busOfTheBridge();
    if (!bus.isConnected())
        return;
    QObject* serving = bus.objectRegisteredAt(busObjectsPath());
    if (dynamic_cast<StateAmender*>(serving))
        return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(serving);
    if (!bridge)
        return;
    auto* amender = new StateAmender(bridge);
    bus.unregisterObject(busObjectsPath());
    if (!bus.registerVirtualObject(busObjectsPath(), amender, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(busObjectsPath(), bridge, QDBusConnection::SubPath);
        delete amender;
    }
}

} // namespace

namespace BusStates {

void setInvalidEntry(QObject* object, bool invalid)
{
    if (!object)
        return;
    object->setProperty(kInvalidEntry, invalid);
    if (invalid && QAccessible::isActive())
        standInForTheBridge();
}

bool isInvalidEntry(const QObject* object)
{
    return object && object->property(kInvalidEntry).toBool();
}

} // namespace BusStates

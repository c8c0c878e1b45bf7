#include "BusStates.h"

#include "BridgeStandIn.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kInvalidEntry[] = "vorraInvalidEntry";
// The bus's number of the invalid-entry state: a bit of the state set's second word.
constexpr int kInvalidEntryBit = 36;

// The state set of an answer, as the bus writes it (two words of bits).
QList<uint> stateWords(const QDBusMessage& answer)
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

// The states of an object that has one the bridge cannot give: those the bridge gives, asked on the
// program's own connection, with the invalid entry added.
bool answerStates(const QDBusMessage& call, QAccessibleInterface* object, const QDBusConnection& bus)
{
    if (call.member() != u"GetState"_s || call.interface() != u"org.a11y.atspi.Accessible"_s
        || !BusStates::isInvalidEntry(object->object()))
        return false;
    QList<uint> words = stateWords(BridgeStandIn::askTheBridge(call, bus));
    if (words.size() < 2)
        return false;
    words[kInvalidEntryBit / 32] |= 1u << (kInvalidEntryBit % 32);
    return bus.send(call.createReply(QVariant::fromValue(words)));
}

} // namespace

namespace BusStates {

void setInvalidEntry(QObject* object, bool invalid)
{
    if (!object)
        return;
    object->setProperty(kInvalidEntry, invalid);
    static const bool answering = [] {
        qDBusRegisterMetaType<QList<uint>>();
        BridgeStandIn::answer(answerStates);
        return true;
    }();
    Q_UNUSED(answering);
    if (invalid)
        BridgeStandIn::standIn();
}

bool isInvalidEntry(const QObject* object)
{
    return object && object->property(kInvalidEntry).toBool();
}

} // namespace BusStates

/*
 * Reads one desktop setting over D-Bus without blocking, then follows its changes. The constructor
 * subscribes to the change signal and sends the read; answered() and settingChanged() receive the
 * results, and both unwrap the value before emitting valueChanged.
 */
#include "PortalSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalInterface = u"org.freedesktop.portal.Settings"_s;
} // namespace

PortalSetting::PortalSetting(const QString& group, const QString& key, QObject* parent)
    : PortalSetting(QDBusConnection::sessionBus(), group, key, parent)
{
}

PortalSetting::PortalSetting(
    const QDBusConnection& connection, const QString& group, const QString& key, QObject* parent)
    : QObject(parent)
    , m_group(group)
    , m_key(key)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected())
        return;
    // Subscribed before the read is sent, so a change made in between is not missed. The slot is
    // found by its text at run time, so a renamed slot would still compile.
    bus.connect(
        kPortalService, kPortalPath, kPortalInterface, u"SettingChanged"_s, this, SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, u"Read"_s);
    read << group << key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    // The answer comes through the event loop, so the creator can still connect to valueChanged
    // after construction. With no answer in 2000 ms, the call finishes as an error and nothing is
    // emitted.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalSetting::answered);
}

QVariant PortalSetting::unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

void PortalSetting::answered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    QDBusPendingReply<QVariant> reply = *call;
    if (!reply.isError())
        emit valueChanged(unwrap(reply.value()));
}

void PortalSetting::settingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The portal announces other settings through the same signal, and the size is tested first
    // because at() needs a valid index.
    if (arguments.size() == 3 && arguments.at(0).toString() == m_group && arguments.at(1).toString() == m_key)
        emit valueChanged(unwrap(arguments.at(2)));
}

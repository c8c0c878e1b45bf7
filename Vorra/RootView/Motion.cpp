#include "Motion.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalInterface = u"org.freedesktop.portal.Settings"_s;
const QString kGroup = u"org.gnome.desktop.interface"_s;
const QString kKey = u"enable-animations"_s;

bool unwrapBool(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toBool();
}

// A damped spring released from 0 towards 1, at a moment of the animation's duration.
qreal spring(qreal progress)
{
    if (progress >= 1)
        return 1;
    constexpr qreal response = 0.34;
    constexpr qreal damping = 0.84;
    const qreal omega = 2 * M_PI / response;
    const qreal decay = damping * omega;
    const qreal ringing = omega * std::sqrt(1 - damping * damping);
    const qreal t = progress * Motion::springDurationMs / 1000.0;
    return 1 - std::exp(-decay * t) * (std::cos(ringing * t) + decay / ringing * std::sin(ringing * t));
}

} // namespace

Motion& Motion::shared()
{
    static Motion* instance = new Motion;
    return *instance;
}

Motion::Motion()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kPortalInterface, u"SettingChanged"_s, this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, u"Read"_s);
    read << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &Motion::portalAnswered);
}

void Motion::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged(reduced);
}

void Motion::portalAnswered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    QDBusPendingReply<QVariant> reply = *call;
    if (!reply.isError())
        setReduced(!unwrapBool(reply.value()));
}

void Motion::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == kGroup && key == kKey)
        setReduced(!unwrapBool(value.variant()));
}

QEasingCurve Motion::springCurve()
{
    QEasingCurve curve;
    curve.setCustomType(spring);
    return curve;
}

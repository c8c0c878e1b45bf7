/*
 * Starts a dbus-daemon, takes its address from its standard output, and serves the appearance
 * setting on that bus. The bus must have its address before connect() is of use. A client reads
 * the value once through Read and hears of later ones through the SettingChanged signal; both
 * carry the same stored number.
 */
#include "StandInPortal.h"
#include "support/Patience.h"

#include <QDBusMessage>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.Settings"_s;
const QString kGroup = u"org.freedesktop.appearance"_s;
const QString kKey = u"color-scheme"_s;
} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
    if (!m_daemon.waitForStarted(kPatientMs))
        return;
    // Waits for a whole line, as the address may arrive in pieces. The loop also ends when no more
    // output comes in time, and the address then stays empty if nothing was printed.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kPatientMs)) { }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // Qt keeps named connections for the whole process, so they are dropped by name here, before
    // the daemon goes.
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(kPatientMs))
            m_daemon.kill();
        m_daemon.waitForFinished(kPatientMs);
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

StandInPortal::StandInPortal(QDBusConnection bus, uint colorScheme)
    : m_bus(bus)
    , m_colorScheme(colorScheme)
{
    // The object comes first, so whoever sees the service name appear can call it already; if that
    // fails, the name is not asked for.
    m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)
        && m_bus.registerService(u"org.freedesktop.portal.Desktop"_s);
}

void StandInPortal::setColorScheme(uint colorScheme)
{
    m_colorScheme = colorScheme;
    QDBusMessage changed = QDBusMessage::createSignal(kPath, kInterface, u"SettingChanged"_s);
    // The signal carries the value in one variant, unlike the doubled one that Read returns.
    changed << kGroup << kKey << QVariant::fromValue(QDBusVariant(colorScheme));
    m_bus.send(changed);
}

QDBusVariant StandInPortal::Read(const QString& group, const QString& key)
{
    // Like the portal's first versions: the value in a variant inside the variant.
    if (group == kGroup && key == kKey)
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme)));
    // Any other setting gets 0 as its answer, not a D-Bus error.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(0u)));
}

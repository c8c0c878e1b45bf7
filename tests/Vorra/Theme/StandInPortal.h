#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QString>

// A session bus of the test's own (a dbus-daemon it starts and ends), so nothing of the machine's
// desktop answers or hears.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // Empty when the daemon could not be started.
    QString address() const { return m_address; }
    // A connection of its own to the bus, under a name unique in the process.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A stand-in for the desktop's settings portal: it serves "Read" of the colour scheme and tells
// every change with "SettingChanged", as the real one does.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Serves on the connection; false from registered() when the portal's name was taken.
    StandInPortal(QDBusConnection bus, uint colorScheme);
    bool registered() const { return m_registered; }

    // 0 no preference, 1 dark, 2 light.
    void setColorScheme(uint colorScheme);

public slots:
    Q_SCRIPTABLE QDBusVariant Read(const QString& group, const QString& key);

private:
    QDBusConnection m_bus;
    uint m_colorScheme;
    bool m_registered = false;
};

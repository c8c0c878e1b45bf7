#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>

class QDBusMessage;
class QDBusPendingCallWatcher;

// One setting of the desktop, read through the XDG settings portal ("org.freedesktop.portal.Settings")
// when the bus offers it, and followed live. Without a portal nothing is ever told.
class PortalSetting : public QObject {
    Q_OBJECT
public:
    // On the session bus.
    PortalSetting(const QString& group, const QString& key, QObject* parent = nullptr);
    PortalSetting(const QDBusConnection& bus, const QString& group, const QString& key, QObject* parent = nullptr);

    // The portal wraps a value in one or two variants depending on its version.
    static QVariant unwrap(QVariant value);

signals:
    // The value, on the portal's first answer and on every change after it.
    void valueChanged(const QVariant& value);

private slots:
    // The portal's "SettingChanged" (group, key, value). Taken as the whole message: Qt 6.4 does not
    // connect the signal to a slot of (QString, QString, QDBusVariant).
    void settingChanged(const QDBusMessage& message);

private:
    void answered(QDBusPendingCallWatcher* call);

    QString m_group;
    QString m_key;
};

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QDBusPendingCallWatcher;
class QDBusVariant;

// One setting of the desktop, read through the XDG settings portal ("org.freedesktop.portal.Settings")
// when a session bus offers it, and followed live. Without a portal nothing is ever told.
class PortalSetting : public QObject {
    Q_OBJECT
public:
    PortalSetting(const QString& group, const QString& key, QObject* parent = nullptr);

    // The portal wraps a value in one or two variants depending on its version.
    static QVariant unwrap(QVariant value);

signals:
    // The value, on the portal's first answer and on every change after it.
    void valueChanged(const QVariant& value);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void answered(QDBusPendingCallWatcher* call);

    QString m_group;
    QString m_key;
};

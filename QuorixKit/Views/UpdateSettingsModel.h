#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class Updater;

// The Updates section of the settings, without its look: the running version, automatic downloads
// on or off, what the updater is doing or when it last looked, and a check started by hand. The
// application draws it with controls of its own. It keeps no state: everything comes from the
// updater, and `changed` follows each of the updater's published fields.
class UpdateSettingsModel : public QObject {
    Q_OBJECT
public:
    explicit UpdateSettingsModel(Updater* updater, QObject* parent = nullptr);

    QString version() const;
    // Whether this build looks for updates at all. One made without an update feed offers neither
    // automatic downloads nor a check; its status line says that it doesn't check.
    bool checksForUpdates() const;
    bool automaticallyDownloads() const;
    // The user's choice, which the updater stores.
    void setAutomaticallyDownloads(bool on);
    // "New versions download in the background and install when you quit Vorra."
    QString caption() const;
    // The status line as seen at `now`.
    QString status(const QDateTime& now = QDateTime::currentDateTime()) const;
    // A user-initiated check, started once the click that asked for it has returned.
    void checkNow();

signals:
    void changed();

private:
    Updater* m_updater;
};

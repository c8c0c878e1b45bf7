#pragma once

#include "Quorix/BundleInfo.h"
#include "UpdateFeed.h"
#include "UpdateLogic.h"
#include "UpdaterPhase.h"

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

class QTimer;

// The application's self-update: checks the update feed 8 s after `start()` and every six hours,
// downloads a newer version, verifies its signature, stages it, and installs it when the application
// quits. Everything it does is told through `phase`. Lives on the main thread.
class Updater : public QObject {
    Q_OBJECT

public:
    using Phase = UpdaterPhase;

    static constexpr int firstCheckDelayMs = 8'000;
    static constexpr int checkIntervalMs = 21'600'000; // six hours
    static constexpr int feedTimeoutMs = 20'000; // with nothing arriving
    static constexpr int feedDeadlineMs = 30'000; // for the whole feed, however it trickles in
    static constexpr int downloadTimeoutMs = 60'000; // with nothing arriving
    static constexpr int downloadDeadlineMs = 3'600'000; // for the whole archive
    static constexpr qint64 largestDownload = qint64(1) << 30;
    static constexpr qint64 largestFeed = qint64(1) << 20;
    // The most of an archive held in memory on its way to its file: what arrives faster than it is
    // written waits at the server until there is room.
    static constexpr qint64 downloadBufferBytes = qint64(1) << 20;

    // Reads the user defaults from `settings` (the application's own when none is given). Starts
    // nothing and touches no network.
    explicit Updater(BundleInfo bundle, std::unique_ptr<QSettings> settings = {}, QObject* parent = nullptr);
    ~Updater() override;

    // Replaceable by tests.
    std::function<void()> showWindow; // opens the update window, or brings it to the front
    std::function<void()> requestQuit; // asks the application to quit
    std::function<bool(const QString& path)> isWritable; // whether the user can write to a path
    // Where the user's books are: an update never replaces a folder that holds them or lies in them.
    std::function<QStringList()> protectedFolders;
    // Starts the install script; false when it could not.
    std::function<bool(
        qint64 pid, const QString& staged, const QString& destination, bool relaunch, const QString& program)>
        launchInstaller;
    QString cachesFolder; // where the staging root lies
    int feedDeadline = feedDeadlineMs;
    int downloadTimeout = downloadTimeoutMs;
    int downloadDeadline = downloadDeadlineMs;
    UpdateLogic::SystemVersion systemVersion;
    qint64 processID = 0;

    // Arms the automatic checks and the install when the application quits; nothing without a feed.
    void start();
    // Checks the feed; `done` runs when the check has ended, with any download it started. A failed
    // automatic check leaves the phase as it found it; without a feed a user-initiated check only
    // shows the window, which says so.
    void check(bool userInitiated, std::function<void()> done = {});
    // Downloads, verifies and stages the feed's archive; `done` runs when it has ended.
    void download(const UpdateFeed& feed, std::function<void()> done = {});
    // Whether the installed application folder can be replaced where it lies: a folder the user can
    // write, holding only what its install put there, apart from the books.
    bool canInstallInPlace() const;
    // Starts the install script when an update is ready; run when the application quits.
    void installOnQuit();
    // Marks that the application starts again after the install, and asks it to quit.
    void installAndRelaunch();

    const Phase& phase() const { return m_phase; }
    bool automaticallyDownloads() const { return m_automaticallyDownloads; }
    // Stores the value under "QuorixAutoUpdate", also when it is unchanged.
    void setAutomaticallyDownloads(bool on);
    std::optional<QDateTime> lastChecked() const { return m_lastChecked; }
    const std::optional<QUrl>& feedURL() const { return m_feedURL; }
    // Whether this updater looks for updates at all: only with a feed (one that parses) does it.
    bool checksForUpdates() const { return m_feedURL.has_value(); }
    const std::optional<QString>& publicKey() const { return m_publicKey; }
    const QString& currentVersion() const { return m_currentVersion; }
    const QString& appName() const { return m_appName; }
    const BundleInfo& bundle() const { return m_bundle; }
    const std::optional<QString>& stagedApp() const { return m_stagedApp; }
    bool relaunchAfterInstall() const { return m_relaunchAfterInstall; }

signals:
    void phaseChanged();
    void automaticallyDownloadsChanged();
    void lastCheckedChanged();

private:
    void setPhase(Phase phase);
    void show();
    void feedArrived(
        const QByteArray& body, bool ok, bool userInitiated, const Phase& before, const std::function<void()>& done);
    bool shouldAnnounce(const UpdateFeed& feed);
    // Streams the archive at `url` into the file `archive`; `delivered` gets the count of bytes written.
    void fetch(const QUrl& url, qint64 expected, const UpdateFeed& feed, const QString& archive,
        std::function<void(qint64 received)> delivered, std::function<void(const QString&)> failed);
    void staged(const UpdateFeed& feed, const QString& staged, const std::function<void()>& done);
    QNetworkAccessManager* network();

    BundleInfo m_bundle;
    std::unique_ptr<QSettings> m_settings;
    Phase m_phase;
    bool m_automaticallyDownloads = true;
    std::optional<QDateTime> m_lastChecked;
    std::optional<QUrl> m_feedURL;
    std::optional<QString> m_publicKey;
    QString m_currentVersion;
    QString m_appName;
    std::optional<QString> m_stagedApp;
    QString m_stagedProgram;
    bool m_relaunchAfterInstall = false;
    QTimer* m_firstCheck = nullptr;
    QTimer* m_timer = nullptr;
    QNetworkAccessManager* m_network = nullptr;
};

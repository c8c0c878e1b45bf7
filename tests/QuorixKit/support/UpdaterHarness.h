#pragma once

#include "LoopbackServer.h"
#include "UpdateFixtures.h"
#include "Updater/Updater.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// A phase as a failing test shows it: its kind, then its version, progress or message.
inline void PrintTo(const UpdaterPhase& phase, std::ostream* out)
{
    static const char* const kinds[]
        = { "idle", "checking", "upToDate", "available", "downloading", "ready", "failed" };
    *out << kinds[int(phase.kind)];
    if (phase.feed)
        *out << ' ' << phase.feed->version.toStdString();
    if (phase.kind == UpdaterPhase::Kind::downloading)
        *out << ' ' << phase.progress;
    if (!phase.message.isEmpty())
        *out << " \"" << phase.message.toStdString() << '"';
}

// An updater of an application installed in a temporary folder, whose feed and archives a loopback
// server serves; its window openings and install script launches are counted, not done.
class UpdaterHarness : public testing::Test {
protected:
    struct Launch {
        qint64 pid = 0;
        QString staged;
        QString destination;
        bool relaunch = false;
        QString program;
    };

    QTemporaryDir m_temporary;
    LoopbackServer m_server;
    UpdateFixtures::KeyPair m_keys = UpdateFixtures::makeKeyPair();
    int m_windowsShown = 0;
    int m_quitRequests = 0;
    QList<Launch> m_launches;
    QList<double> m_progress; // each downloading phase's fraction, in order
    QByteArray m_archive; // the last archive `serveUpdate` served

    QString applicationFolder() const { return m_temporary.filePath(QStringLiteral("Applications/Vorra")); }
    QString settingsFile() const { return m_temporary.filePath(QStringLiteral("settings.ini")); }

    // The installed application 1.0, with a feed at "/feed.json" and archives signed with m_keys.
    BundleInfo bundle();
    std::unique_ptr<Updater> makeUpdater(const BundleInfo& info);
    std::unique_ptr<Updater> makeUpdater() { return makeUpdater(bundle()); }

    // Serves `feed` at "/feed.json".
    void serveFeed(const UpdateFeed& feed);
    // Serves a signed archive of the application in `version` at "/update.zip"; gives its feed.
    UpdateFeed serveUpdate(const QString& version);

    // Runs a check or a download to its end (at most five seconds).
    void check(Updater& updater, bool userInitiated);
    void download(Updater& updater, const UpdateFeed& feed);

    static QByteArray feedJSON(const UpdateFeed& feed);
};

/*
 * Joins the loopback server, the fixtures and an `Updater` so that a test can run an update
 * without leaving its temporary folder. `bundle` installs version 1.0 and points it at the server,
 * `makeUpdater` replaces the updater's effects on the system with counters and lists, and
 * `serveUpdate` puts a newer archive and its feed in place. `check` and `download` then turn the
 * updater's callbacks into calls that return when the work is done.
 */
#include "UpdaterHarness.h"
#include "support/Patience.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Each call writes the application again, so it puts the 1.0 files back over changed ones. The
// address includes the server's port, which differs from run to run.
BundleInfo UpdaterHarness::bundle()
{
    UpdateFixtures::writeApplication(applicationFolder(), u"1.0"_s);
    BundleInfo info;
    info.feedURL = m_server.url(u"/feed.json"_s).toString();
    info.publicKey = m_keys.publicKey;
    info.shortVersion = u"1.0"_s;
    info.name = u"Vorra"_s;
    info.identifier = UpdateFixtures::identifier;
    info.folder = applicationFolder();
    info.executable = u"Vorra"_s;
    return info;
}

// The hooks capture the fixture, so the updater must not outlive it. Updaters made in one test
// share the same settings file.
std::unique_ptr<Updater> UpdaterHarness::makeUpdater(const BundleInfo& info)
{
    auto updater = std::make_unique<Updater>(info, std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    updater->cachesFolder = m_temporary.filePath(u"caches"_s);
    // A fixed version keeps the outcome independent of the machine that runs the test.
    updater->systemVersion = { 6, 1, 0 };
    updater->showWindow = [this] { ++m_windowsShown; };
    updater->requestQuit = [this] { ++m_quitRequests; };
    // Reports success without starting anything; the arguments are kept for the test to compare.
    updater->launchInstaller
        = [this](qint64 pid, const QString& staged, const QString& destination, bool relaunch, const QString& program) {
              m_launches.append({ pid, staged, destination, relaunch, program });
              return true;
          };
    // Uses the bare pointer because ownership passes to the caller. The updater is also the
    // sender, so the connection ends with it.
    QObject::connect(updater.get(), &Updater::phaseChanged, [this, raw = updater.get()] {
        if (raw->phase().kind == Updater::Phase::Kind::downloading)
            m_progress.append(raw->phase().progress);
    });
    return updater;
}

// Optional fields that are not set are left out of the object instead of being written as null.
QByteArray UpdaterHarness::feedJSON(const UpdateFeed& feed)
{
    QJsonObject object { { u"version"_s, feed.version }, { u"url"_s, feed.url } };
    if (feed.notes)
        object.insert(u"notes"_s, *feed.notes);
    if (feed.minimumSystemVersion)
        object.insert(u"minimumSystemVersion"_s, *feed.minimumSystemVersion);
    if (feed.download)
        object.insert(u"download"_s,
            QJsonObject { { u"url"_s, feed.download->url }, { u"length"_s, feed.download->length },
                { u"edSignature"_s, feed.download->edSignature } });
    return QJsonDocument(object).toJson();
}

// Takes the place of the feed served before, so one test can change what the next check finds.
void UpdaterHarness::serveFeed(const UpdateFeed& feed)
{
    m_server.setRoute(u"/feed.json"_s, { 200, feedJSON(feed) });
}

// The order matters: the archive must be final before the feed is made, as the feed carries its
// length and signature. A test can call `setRoute` for "/update.zip" afterwards to serve something
// else under the same feed.
UpdateFeed UpdaterHarness::serveUpdate(const QString& version)
{
    m_archive = UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Vorra"_s, version));
    m_server.setRoute(u"/update.zip"_s, { 200, m_archive });
    const UpdateFeed feed
        = UpdateFixtures::feedFor(version, m_server.url(u"/update.zip"_s).toString(), m_archive, m_keys);
    serveFeed(feed);
    return feed;
}

// The wait runs the event loop, which the server in this process needs in order to answer. On a
// timeout ASSERT_TRUE leaves only this helper, and the test's next line still runs.
void UpdaterHarness::check(Updater& updater, bool userInitiated)
{
    bool done = false;
    updater.check(userInitiated, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, kPatientMs));
    QCoreApplication::processEvents(); // the last posted progress report
}

// Waits as `check` does; the events processed at the end let a queued progress report reach
// `m_progress` before the test reads it.
void UpdaterHarness::download(Updater& updater, const UpdateFeed& feed)
{
    bool done = false;
    updater.download(feed, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, kPatientMs));
    QCoreApplication::processEvents();
}

/*
 * Drives an Updater against a local feed server and a settings file, and checks what a feed check
 * leaves behind. A test sets the server's route, makes an updater, runs a check as the user or as
 * the timer would, and then compares the phase, the requests the server saw and m_windowsShown.
 * Updaters made within one test share the settings file, the server and that counter, so what one
 * stores or causes is there for the next.
 */
#include "support/Patience.h"
#include "support/UpdaterHarness.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using Kind = Updater::Phase::Kind;

namespace {

class UpdaterCheck : public UpdaterHarness {
protected:
    const QString failedText = u"Couldn’t check for updates. Check your internet connection and try again."_s;

    // The running application is 1.0, so the default 1.1 counts as newer. The feed carries no
    // download, so the update stops at available even with automatic downloads on.
    UpdateFeed newerFeed(const QString& version = u"1.1"_s)
    {
        return { version, u"https://vorra.example/"_s + version, std::nullopt, std::nullopt, std::nullopt };
    }
};

} // namespace

TEST_F(UpdaterCheck, ReadsItsConfigurationWithDefaults)
{
    BundleInfo bare;
    // The space in the host name makes this an invalid QUrl, so feedURL() has to come back empty.
    bare.feedURL = u"http://exa mple.com/feed"_s;
    const auto updater = makeUpdater(bare);
    EXPECT_FALSE(updater->feedURL()) << "an address that does not parse counts as none";
    EXPECT_EQ(updater->currentVersion(), u"1.0"_s);
    EXPECT_EQ(updater->appName(), u"App"_s);
    EXPECT_FALSE(updater->publicKey());
    EXPECT_TRUE(updater->automaticallyDownloads());
    EXPECT_FALSE(updater->lastChecked());
    EXPECT_EQ(updater->phase(), Updater::Phase::idle());

    QSettings(settingsFile(), QSettings::IniFormat).setValue(u"QuorixAutoUpdate"_s, u"sometimes"_s);
    EXPECT_TRUE(makeUpdater()->automaticallyDownloads()) << "a text stored there is ignored";
    // The temporary QSettings writes its change out when it is destroyed at the end of the
    // statement, so the updater made next reads the new value.
    QSettings(settingsFile(), QSettings::IniFormat).setValue(u"QuorixAutoUpdate"_s, false);
    EXPECT_FALSE(makeUpdater()->automaticallyDownloads());
}

TEST_F(UpdaterCheck, EveryAssignmentOfAutomaticDownloadsIsStored)
{
    const auto updater = makeUpdater();
    // With the key gone, assigning true, which the updater already holds, must write it again: a
    // setter that skipped equal values would leave the key missing.
    QSettings(settingsFile(), QSettings::IniFormat).remove(u"QuorixAutoUpdate"_s);
    updater->setAutomaticallyDownloads(true);
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(u"QuorixAutoUpdate"_s).toString(), u"true"_s);
    updater->setAutomaticallyDownloads(false);
    EXPECT_FALSE(updater->automaticallyDownloads());
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(u"QuorixAutoUpdate"_s).toString(), u"false"_s);
}

TEST_F(UpdaterCheck, WithoutAFeedNothingIsArmedOrAsked)
{
    BundleInfo noFeed = bundle();
    noFeed.feedURL.reset();
    const auto updater = makeUpdater(noFeed);
    updater->start();
    EXPECT_TRUE(updater->findChildren<QTimer*>().isEmpty());
    // The automatic check stays silent and the user's opens one window; both leave the phase idle
    // and send no request.
    check(*updater, false);
    EXPECT_EQ(m_windowsShown, 0);
    check(*updater, true);
    EXPECT_EQ(m_windowsShown, 1) << "the user is told that this build does not check";
    EXPECT_EQ(updater->phase(), Updater::Phase::idle());
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(UpdaterCheck, StartArmsTheFirstCheckAfterEightSecondsThenEverySixHours)
{
    const auto updater = makeUpdater();
    updater->start();
    // The timers are found by object name among the updater's children, so renaming or reparenting
    // one makes the ASSERT below stop the test before a null pointer is used.
    const auto* first = updater->findChild<QTimer*>(u"firstCheckTimer"_s);
    const auto* repeating = updater->findChild<QTimer*>(u"checkTimer"_s);
    ASSERT_TRUE(first && repeating);
    EXPECT_TRUE(first->isActive() && first->isSingleShot());
    EXPECT_EQ(first->interval(), 8'000);
    EXPECT_TRUE(repeating->isActive() && !repeating->isSingleShot());
    // Six hours in milliseconds: 6 * 60 * 60 * 1000 = 21'600'000.
    EXPECT_EQ(repeating->interval(), 21'600'000);
    EXPECT_TRUE(m_server.requests().isEmpty()) << "starting asks nothing yet";
}

TEST_F(UpdaterCheck, SendsItsNameAndVersionAndFindsTheSameVersionUpToDate)
{
    serveFeed(newerFeed(u"1.0"_s));
    const auto updater = makeUpdater();
    // Called on the updater itself, the check returns before the event loop has handled a reply,
    // so the checking phase can still be seen.
    updater->check(true);
    EXPECT_EQ(updater->phase(), Updater::Phase::checking()) << "a user-initiated check shows itself checking";
    EXPECT_EQ(m_windowsShown, 1);
    check(*updater, true);
    EXPECT_EQ(updater->phase(), Updater::Phase::upToDate());
    EXPECT_TRUE(updater->lastChecked());
    ASSERT_FALSE(m_server.requests().isEmpty());
    EXPECT_EQ(m_server.requests().last().headers.value("user-agent"), "Vorra/1.0");

    check(*updater, false);
    EXPECT_EQ(updater->phase(), Updater::Phase::upToDate());
    // The two windows come from the two user checks above; the second, made while the first was
    // still running, shows the window again.
    EXPECT_EQ(m_windowsShown, 2) << "an automatic check opens no window";

    BundleInfo bare;
    bare.feedURL = m_server.url(u"/feed.json"_s).toString();
    const auto defaults = makeUpdater(bare);
    check(*defaults, false);
    EXPECT_EQ(m_server.requests().last().headers.value("user-agent"), "App/1.0");
}

TEST_F(UpdaterCheck, ANewerVersionForAnOlderSystemIsNoUpdate)
{
    UpdateFeed feed = newerFeed();
    // The version alone would count as an update; the minimum system version is the only thing
    // that can hold it back here.
    feed.minimumSystemVersion = u"6.2"_s;
    serveFeed(feed);
    const auto updater = makeUpdater();
    check(*updater, true);
    EXPECT_EQ(updater->phase(), Updater::Phase::upToDate());
}

TEST_F(UpdaterCheck, AnAutomaticCheckAnnouncesEachVersionOnce)
{
    const auto updater = makeUpdater();
    updater->setAutomaticallyDownloads(false);
    serveFeed(newerFeed(u"1.1"_s));
    check(*updater, false);
    EXPECT_EQ(updater->phase(), Updater::Phase::available(newerFeed(u"1.1"_s)));
    EXPECT_EQ(m_windowsShown, 1);
    check(*updater, false);
    EXPECT_EQ(m_windowsShown, 1);
    // This updater starts with nothing in memory, so only the settings file can tell it that 1.1
    // was announced. The counter reads 1 after each of the three checks for 1.1 and 2 once 1.2
    // arrives.
    check(*makeUpdater(), false);
    EXPECT_EQ(m_windowsShown, 1) << "also after a relaunch";
    serveFeed(newerFeed(u"1.2"_s));
    check(*updater, false);
    EXPECT_EQ(m_windowsShown, 2);
}

TEST_F(UpdaterCheck, AUserCheckLeavesTheAnnouncementAlone)
{
    const auto updater = makeUpdater();
    updater->setAutomaticallyDownloads(false);
    serveFeed(newerFeed());
    check(*updater, true);
    EXPECT_EQ(updater->phase(), Updater::Phase::available(newerFeed()));
    EXPECT_EQ(m_windowsShown, 1);
    // The record of an announcement is a settings key that ends in the version. A user's check
    // must not write it, or a later automatic check would keep quiet about a version it had not
    // announced.
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(u"QuorixAnnounced-1.1"_s));
}

TEST_F(UpdaterCheck, DownloadsOnItsOwnOnlyWithEverythingInPlace)
{
    const UpdateFeed feed = serveUpdate(u"1.1"_s);
    UpdateFeed withoutDownload = feed;
    withoutDownload.download.reset();
    BundleInfo noKey = bundle();
    noKey.publicKey.reset();
    BundleInfo notInstalled = bundle();
    notInstalled.folder.clear();
    struct Case {
        const char* what;
        BundleInfo info;
        bool automatic;
        std::optional<UpdateFeed> served;
        Kind expected;
    };
    const Case cases[] = {
        { "automatic downloads off", bundle(), false, std::nullopt, Kind::available },
        { "no download in the feed", bundle(), true, withoutDownload, Kind::available },
        { "no public key", noKey, true, std::nullopt, Kind::available },
        { "not replaceable in place", notInstalled, true, std::nullopt, Kind::available },
        { "everything in place", bundle(), true, std::nullopt, Kind::ready },
    };
    for (const Case& test : cases) {
        serveFeed(test.served.value_or(feed));
        const auto updater = makeUpdater(test.info);
        // The choice is stored in the shared settings file, so the false of the first case would
        // carry over to the next updater if a case did not set its own.
        updater->setAutomaticallyDownloads(test.automatic);
        // The server's count runs on from case to case, so the growth is compared: one fetch where
        // the update became ready, otherwise none.
        const qsizetype fetched = m_server.count(u"/update.zip"_s);
        check(*updater, true);
        EXPECT_EQ(updater->phase().kind, test.expected) << test.what;
        EXPECT_EQ(m_server.count(u"/update.zip"_s) - fetched, test.expected == Kind::ready ? 1 : 0) << test.what;
    }
}

TEST_F(UpdaterCheck, FailedChecksTellOnlyTheUser)
{
    const auto updater = makeUpdater();
    updater->setAutomaticallyDownloads(false);
    serveFeed(newerFeed());
    check(*updater, true);
    const std::optional<QDateTime> lastChecked = updater->lastChecked();
    ASSERT_TRUE(lastChecked);

    // The body is a good feed, so the status alone must make the check fail.
    for (int status : { 304, 404, 500 }) {
        m_server.setRoute(u"/feed.json"_s, { status, UpdaterHarness::feedJSON(newerFeed()) });
        check(*updater, true);
        EXPECT_EQ(updater->phase(), Updater::Phase::failed(failedText)) << status;
    }
    m_server.setRoute(u"/feed.json"_s, { 200, "<html>not a feed</html>" });
    check(*updater, true);
    EXPECT_EQ(updater->phase(), Updater::Phase::failed(failedText));
    // An automatic check fails silently: what the phase told before stands, the user's failure too.
    m_server.setRoute(u"/feed.json"_s, { 500, {} });
    check(*updater, false);
    EXPECT_EQ(updater->phase(), Updater::Phase::failed(failedText));
    serveFeed(newerFeed());
    check(*updater, false);
    // A successful automatic check replaces the user's failure. It also announces 1.1, because the
    // user's check at the start found that version but left no record of it.
    EXPECT_EQ(updater->phase().kind, Kind::available);
    m_server.setRoute(u"/feed.json"_s, { 500, {} });
    check(*updater, false);
    EXPECT_EQ(updater->phase(), Updater::Phase::available(newerFeed()));
    // One check that found 1.1, three with a bad status and one with HTML make five user checks;
    // the announcement of 1.1 opens the sixth window.
    EXPECT_EQ(m_windowsShown, 6) << "only the user's checks and the announcement opened the window";
    EXPECT_GE(*updater->lastChecked(), *lastChecked);
    const auto fresh = makeUpdater();
    check(*fresh, false);
    EXPECT_EQ(fresh->phase(), Updater::Phase::idle());

    BundleInfo unreachable = bundle();
    // Port 1 is expected to have no listener, so the connection itself fails. The first updater
    // did complete a check, so the empty lastChecked() below also shows that one updater does not
    // take the time over from another.
    unreachable.feedURL = u"http://127.0.0.1:1/feed.json"_s;
    const auto offline = makeUpdater(unreachable);
    check(*offline, true);
    EXPECT_EQ(offline->phase(), Updater::Phase::failed(failedText));
    EXPECT_FALSE(offline->lastChecked());
}

TEST_F(UpdaterCheck, AFeedPastOneMebibyteIsAFailedCheck)
{
    // A good feed padded with spaces stays valid JSON: only the size can refuse it.
    const QByteArray padded = UpdaterHarness::feedJSON(newerFeed()) + QByteArray(8 << 20, ' ');
    struct Case {
        const char* what;
        LoopbackServer::Route route;
    };
    // In the second case no length is announced, so the limit has to be applied to the bytes as
    // they arrive.
    const Case cases[] = {
        { "eight megabytes, announced", { 200, padded } },
        { "eight megabytes, not announced", { 200, padded, false } },
        { "endless", { .body = QByteArray(64 << 10, ' '), .pieceSize = 64 << 10, .pieceDelayMs = 1, .endless = true } },
    };
    for (const Case& test : cases) {
        m_server.setRoute(u"/feed.json"_s, test.route);
        const qint64 sentBefore = m_server.sent(u"/feed.json"_s);
        const auto updater = makeUpdater();
        updater->setAutomaticallyDownloads(false);
        check(*updater, true);
        EXPECT_EQ(updater->phase(), Updater::Phase::failed(failedText)) << test.what;
        EXPECT_FALSE(updater->lastChecked()) << test.what;
        if (test.route.endless) {
            QTest::qWait(100);
            EXPECT_LT(m_server.sent(u"/feed.json"_s) - sentBefore, 8 << 20) << "the reading stopped";
        }
    }
}

// A server that sends the feed a byte at a time, without end, is never quiet for long, so only the
// deadline for the whole feed ends the check (shortened here from its 30 seconds).
TEST_F(UpdaterCheck, AFeedThatTricklesInMeetsTheDeadline)
{
    // The default is checked as a constant because the loop below replaces it in each updater, and
    // a changed default would otherwise go unnoticed.
    EXPECT_EQ(Updater::feedDeadlineMs, 30'000);
    m_server.setRoute(u"/feed.json"_s,
        { .body = UpdaterHarness::feedJSON(newerFeed()), .pieceSize = 1, .pieceDelayMs = 100, .endless = true });
    for (const bool userInitiated : { true, false }) {
        const auto updater = makeUpdater();
        updater->setAutomaticallyDownloads(false);
        // At one byte every 100 ms about ten bytes arrive within this second. Each gap is far
        // shorter than the deadline, so a timeout that restarted with every byte would not fire.
        updater->feedDeadline = 1'000;
        QElapsedTimer timer;
        timer.start();
        check(*updater, userInitiated);
        EXPECT_EQ(updater->phase(), userInitiated ? Updater::Phase::failed(failedText) : Updater::Phase::idle());
        EXPECT_FALSE(updater->lastChecked());
        // A guard against a hang, not a measure: the feed never ends, and only a check the deadline
        // did not end could take this long.
        EXPECT_LT(timer.elapsed(), kPatientMs);
    }
}

TEST_F(UpdaterCheck, AStagedUpdateIsNotCheckedAgain)
{
    serveUpdate(u"1.1"_s);
    const auto updater = makeUpdater();
    check(*updater, false);
    ASSERT_EQ(updater->phase().kind, Kind::ready);
    // Taken after staging, because the first check makes requests of its own. From here the
    // request count must stand still, and only the user's check may add a window.
    const qsizetype asked = m_server.requests().size();
    const int shown = m_windowsShown;
    check(*updater, false);
    EXPECT_EQ(m_windowsShown, shown);
    check(*updater, true);
    EXPECT_EQ(m_windowsShown, shown + 1) << "the user sees the window of the staged update";
    EXPECT_EQ(updater->phase().kind, Kind::ready);
    EXPECT_EQ(m_server.requests().size(), asked);
}

TEST_F(UpdaterCheck, ACheckDuringADownloadChangesNothing)
{
    const UpdateFeed feed = serveUpdate(u"1.1"_s);
    // Set after serveUpdate so that this slow route is the one in force: the download must still
    // be running when the check below comes.
    m_server.setRoute(u"/update.zip"_s, { 200, m_archive, true, -1, 64, 50 });
    const auto updater = makeUpdater();
    updater->download(feed);
    ASSERT_EQ(updater->phase().kind, Kind::downloading);
    check(*updater, true);
    EXPECT_EQ(updater->phase().kind, Kind::downloading);
    EXPECT_EQ(m_windowsShown, 0);
    // The feed was handed to download() directly, so a request for it could only have come from
    // the check.
    EXPECT_EQ(m_server.count(u"/feed.json"_s), 0);
}

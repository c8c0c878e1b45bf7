/*
 * Drives the updater's download against a local server and checks the phase it ends in, its
 * message and what is left in the staging folder. A test typically serves an archive, alters the
 * feed or the server's route, downloads and looks at the result. A good archive goes to a file, is
 * verified, unpacked into a folder named after its version and announced. Two helpers read this
 * process's memory from /proc, one its address space and one its resident pages, so an archive
 * piling up in memory is noticed.
 */
#include "Updater/UpdateStaging.h"
#include "support/FastServer.h"
#include "support/Patience.h"
#include "support/UpdaterHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Kind = Updater::Phase::Kind;

namespace {

class UpdateDownload : public UpdaterHarness {
protected:
    // Has to match where the updater under test stages. If it did not, stagedAnything would look
    // at a missing folder, whose list is empty, and report false whatever was left.
    QString stagingRoot() const { return m_temporary.filePath(u"caches/app.vorra.Test/QuorixUpdate"_s); }
    bool stagedAnything() const
    {
        return !QDir(stagingRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }
    QString failure(const Updater& updater) const
    {
        return updater.phase().kind == Kind::failed ? updater.phase().message : u"(not failed)"_s;
    }
};

// The address space of this process, in bytes: what it has reserved, used or not.
qint64 reservedMemory()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The number is in kB: "VmSize: 2048 kB" is cut after its 7-character label, trimmed and
        // split to 2048, and times 1024 gives 2,097,152 bytes.
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The most memory this process holds in its pages while one lives, beyond what it held when made:
// a thread looks every millisecond.
class ResidentPeak {
public:
    ResidentPeak()
        : m_start(resident())
        , m_peak(m_start)
        , m_watch([this] {
            while (!m_stopping) {
                // After construction this thread is the only one that writes m_peak, so a separate
                // load and store lose nothing. A rise shorter than the pause between looks can be
                // missed.
                m_peak = std::max(m_peak.load(), resident());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~ResidentPeak()
    {
        // The flag has to be set before the join, or the loop would not end; a std::thread
        // destroyed while still joinable ends the whole program.
        m_stopping = true;
        m_watch.join();
    }
    qint64 rise() const { return m_peak - m_start; }

private:
    static qint64 resident()
    {
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        // The second field counts resident pages: 5,000 pages of 4,096 bytes make 20,480,000. The
        // 0 given for an unreadable file cannot lower a peak already seen.
        return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }

    std::atomic<bool> m_stopping = false;
    qint64 m_start;
    std::atomic<qint64> m_peak;
    // Declared last so that it starts last: members are initialised in this order, and the thread
    // uses m_stopping and m_peak from its first moment.
    std::thread m_watch;
};

} // namespace

TEST_F(UpdateDownload, FetchesVerifiesAndStagesWithProgress)
{
    // An archive of exactly a million bytes: its data file is stored as it is, sized to fill it.
    QList<UpdateFixtures::ZipEntry> entries = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.1"_s);
    entries.prepend(
        UpdateFixtures::ZipEntry { "Vorra/resources/data.bin", {}, UpdateFixtures::ZipEntry::Kind::file, 0644, true });
    entries = UpdateFixtures::withManifest(entries);
    // Measured with the data still empty and the manifest already in. Stored bytes add one for
    // one, so filling with 1,000,000 minus this overhead gives the exact size, which the assertion
    // below confirms.
    const qsizetype overhead = UpdateFixtures::makeZip(entries).size();
    entries.first().data = QByteArray(1'000'000 - overhead, 'v');
    const QByteArray archive = UpdateFixtures::makeZip(entries);
    ASSERT_EQ(archive.size(), 1'000'000);
    const UpdateFeed feed
        = UpdateFixtures::feedFor(u"1.1"_s, m_server.url(u"/update.zip"_s).toString(), archive, m_keys);
    m_server.setRoute(u"/update.zip"_s, { 200, archive, true, -1, 100'000, 0 });
    const auto updater = makeUpdater();
    download(*updater, feed);

    ASSERT_EQ(updater->phase(), Updater::Phase::ready(feed)) << failure(*updater).toStdString();
    // Out of 1,000,000 bytes these are 0, 262,145, 524,290, 786,435 and the end: steps of one byte
    // more than 256 KiB. They do not fall on the server's pieces of 100,000, so progress follows
    // the bytes counted and not the arrivals.
    EXPECT_EQ(m_progress, (QList<double> { 0, 0.262145, 0.52429, 0.786435, 1.0 }));
    ASSERT_TRUE(updater->stagedApp());
    EXPECT_EQ(*updater->stagedApp(), QDir(stagingRoot()).filePath(u"1.1/Vorra"_s));
    EXPECT_EQ(UpdateFixtures::readAll(*updater->stagedApp() + u"/resources/data.bin"_s), entries.first().data);
    EXPECT_EQ(m_windowsShown, 1) << "a newly staged version is announced";
    EXPECT_EQ(
        QDir(stagingRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { u"1.1"_s })
        << "the downloaded file is gone once unpacked";
}

TEST_F(UpdateDownload, OffersWhatItCannotDownload)
{
    const UpdateFeed feed = serveUpdate(u"1.1"_s);
    UpdateFeed noDownload = feed;
    noDownload.download.reset();
    UpdateFeed badURL = feed;
    badURL.download->url = u"http://exa mple/update.zip"_s;
    BundleInfo noKey = bundle();
    noKey.publicKey.reset();

    const auto updater = makeUpdater();
    for (const UpdateFeed& offered : { noDownload, badURL }) {
        download(*updater, offered);
        // Not a failure: the update stays on offer, and the count below shows that no request was
        // made.
        EXPECT_EQ(updater->phase(), Updater::Phase::available(offered));
    }
    const auto keyless = makeUpdater(noKey);
    download(*keyless, feed);
    EXPECT_EQ(keyless->phase(), Updater::Phase::available(feed));
    EXPECT_EQ(m_server.count(u"/update.zip"_s), 0);
    EXPECT_EQ(m_windowsShown, 0);
}

TEST_F(UpdateDownload, RefusesAnnouncedLengthsBeyondReasonBeforeFetching)
{
    UpdateFeed feed = serveUpdate(u"1.1"_s);
    const auto updater = makeUpdater();
    // The last value, 2^30 + 1 = 1,073,741,825, is one byte over a gibibyte; a negative length
    // gets the same answer as one too large.
    for (qint64 length : { qint64(1) << 40, qint64(-1), (qint64(1) << 30) + 1 }) {
        feed.download->length = length;
        download(*updater, feed);
        EXPECT_EQ(failure(*updater), u"The download was larger than expected."_s) << length;
    }
    EXPECT_EQ(m_server.count(u"/update.zip"_s), 0);
}

TEST_F(UpdateDownload, RefusesWrongAnswersAndSizes)
{
    const UpdateFeed feed = serveUpdate(u"1.1"_s);
    const QByteArray archive = m_archive;
    const qint64 length = feed.download->length;
    struct Case {
        const char* what;
        LoopbackServer::Route route;
        QString message;
    };
    const QString incomplete = u"The download was incomplete."_s;
    // Up to 1,024 bytes beyond the announced length count as a mismatch and read as incomplete;
    // from 1,025 the answer is that the download is too large. A 206 is refused although it
    // carries the whole archive.
    const Case cases[] = {
        { "not found", { 404, "missing" }, u"The update file couldn’t be downloaded."_s },
        { "partial content", { 206, archive }, u"The update file couldn’t be downloaded."_s },
        { "one byte short", { 200, archive.chopped(1) }, incomplete },
        { "1024 bytes over", { 200, archive + QByteArray(1024, 'x') }, incomplete },
        { "1025 bytes over", { 200, archive + QByteArray(1025, 'x') }, u"The download was larger than expected."_s },
        { "far over, no length given", { 200, archive + QByteArray(200'000, 'x'), false },
            u"The download was larger than expected."_s },
        { "connection lost", { 200, archive, true, -1, 64, 0, length / 2 }, u"The update couldn’t be downloaded. "_s },
    };
    // One updater goes through all the cases, so a failure must leave it able to download again.
    const auto updater = makeUpdater();
    for (const Case& test : cases) {
        m_server.setRoute(u"/update.zip"_s, test.route);
        download(*updater, feed);
        EXPECT_TRUE(failure(*updater).startsWith(test.message)) << test.what << ": " << failure(*updater).toStdString();
        EXPECT_FALSE(stagedAnything()) << test.what;
        EXPECT_FALSE(updater->stagedApp()) << test.what;
    }
}

// An archive that comes faster than it is written, as from a server nearby, waits only in a small
// buffer on its way to the file: the connection takes no more until the buffer has room. A quarter
// of a gigabyte comes in while memory rises by a few megabytes, and the signature then refuses it.
TEST_F(UpdateDownload, AFastDownloadHoldsLittleOfTheArchiveInMemory)
{
    constexpr qint64 length = qint64(256) << 20;
    FastServer server(length);
    UpdateFeed feed = serveUpdate(u"1.1"_s);
    feed.download->url = server.url(u"/update.zip"_s).toString();
    // The announced length must be the 268,435,456 bytes that are sent, or the download would fail
    // on its size before the signature is looked at.
    feed.download->length = length;
    // A signature that is no signature: refused without reading the archive again.
    feed.download->edSignature = u"AAAA"_s;
    const auto updater = makeUpdater();
    bool done = false;
    qint64 rise = 0;
    {
        const ResidentPeak peak;
        updater->download(feed, [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, kPatientMs));
        rise = peak.rise();
    }
    EXPECT_EQ(failure(*updater), u"The update’s signature didn’t match, so it wasn’t installed."_s);
    // The limit of 16,777,216 bytes is a sixteenth of the archive, so holding even that share of
    // it would fail.
    EXPECT_LT(rise, qint64(16) << 20) << "memory rose by " << rise / 1'000'000 << " MB";
    EXPECT_FALSE(stagedAnything());
}

TEST_F(UpdateDownload, ARedirectIsFollowed)
{
    const UpdateFeed feed = serveUpdate(u"1.1"_s);
    UpdateFeed moved = feed;
    moved.download->url = m_server.url(u"/moved.zip"_s).toString();
    m_server.setRoute(u"/moved.zip"_s, { 302, {}, true, -1, 0, 0, -1, m_server.url(u"/update.zip"_s).toEncoded() });
    const auto updater = makeUpdater();
    download(*updater, moved);
    // The phase keeps the feed as it was offered, with the first address and not the one
    // redirected to.
    EXPECT_EQ(updater->phase(), Updater::Phase::ready(moved)) << failure(*updater).toStdString();
}

TEST_F(UpdateDownload, AnArchiveSignedWithAnotherKeyIsNeverUnpacked)
{
    UpdateFeed feed = serveUpdate(u"1.1"_s);
    // This signature is made for the very archive that is served, but with a fresh key, so the
    // refusal comes from the check against the application's own key.
    feed.download->edSignature = UpdateFixtures::makeKeyPair().sign(m_archive);
    const auto updater = makeUpdater();
    download(*updater, feed);
    EXPECT_EQ(failure(*updater), u"The update’s signature didn’t match, so it wasn’t installed."_s);
    EXPECT_FALSE(QFileInfo::exists(stagingRoot()));
}

TEST_F(UpdateDownload, AStagedArchiveOfAnotherApplicationIsRemoved)
{
    // Length and signature are right here, so the refusal has to come from the content, which has
    // another name and identifier.
    const QByteArray archive
        = UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Other"_s, u"1.1"_s, u"app.other"_s));
    m_server.setRoute(u"/update.zip"_s, { 200, archive });
    const UpdateFeed feed
        = UpdateFixtures::feedFor(u"1.1"_s, m_server.url(u"/update.zip"_s).toString(), archive, m_keys);
    const auto updater = makeUpdater();
    download(*updater, feed);
    EXPECT_EQ(failure(*updater), u"The downloaded update didn’t match this app."_s);
    EXPECT_FALSE(stagedAnything());
    EXPECT_FALSE(updater->stagedApp());
}

// A server that goes quiet, or one that never stops trickling, no longer holds the download for ever:
// it ends in the updater's own words, and the next check runs. What arrived meanwhile went to a file
// in the staging folder: the gigabyte the feed announces is never held in memory.
TEST_F(UpdateDownload, AStalledOrEndlessDownloadEndsAndTheNextCheckRuns)
{
    EXPECT_EQ(Updater::downloadTimeoutMs, 60'000);
    EXPECT_EQ(Updater::downloadDeadlineMs, 3'600'000);
    const UpdateFeed good = serveUpdate(u"1.1"_s);
    UpdateFeed stalled = good;
    stalled.download->url = m_server.url(u"/stalled.zip"_s).toString();
    stalled.download->length = Updater::largestDownload;
    const QString quiet = u"The update couldn’t be downloaded. The server stopped sending it."_s;
    struct Case {
        const char* what;
        LoopbackServer::Route route;
        int timeout;
        int deadline;
        qint64 received; // what the file holds while the server is quiet; -1 when it never is
        QString message;
    };
    // In the first two the 300 ms of silence run out long before the deadline. In the last a byte
    // every 20 ms keeps the silence below 5,000 ms, so the 500 ms deadline ends it.
    const Case cases[] = {
        { "quiet after the headers", { .body = {}, .declaredLength = Updater::largestDownload, .holdOpen = true }, 300,
            60'000, 0, quiet },
        { "quiet after 300 kB",
            { .body = QByteArray(300'000, 'z'),
                .declaredLength = Updater::largestDownload,
                .pieceSize = 100'000,
                .holdOpen = true },
            300, 60'000, 300'000, quiet },
        { "a byte now and then, without end", { .body = "z", .pieceSize = 1, .pieceDelayMs = 20, .endless = true },
            5'000, 500, -1, u"The update couldn’t be downloaded. It was taking too long."_s },
    };
    const QString archive = UpdateStaging::archivePath(stagingRoot());
    for (const Case& test : cases) {
        m_server.setRoute(u"/stalled.zip"_s, test.route);
        const auto updater = makeUpdater();
        updater->downloadTimeout = test.timeout;
        updater->downloadDeadline = test.deadline;
        const qint64 memoryBefore = reservedMemory();
        bool done = false;
        updater->download(stalled, [&done] { done = true; });
        if (test.received >= 0) {
            // The condition includes done so that an early failure ends the wait at once and shows
            // in the next check.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return done || (QFileInfo::exists(archive) && QFileInfo(archive).size() == test.received); },
                kPatientMs))
                << test.what;
            EXPECT_FALSE(done) << test.what;
            EXPECT_EQ(updater->phase().kind, Kind::downloading) << test.what;
            // Address space counts as soon as it is reserved, so a buffer made up front for the
            // announced length would show even if unused.
            EXPECT_LT(reservedMemory() - memoryBefore, Updater::largestDownload / 2) << test.what;
        }
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, kPatientMs)) << test.what;
        EXPECT_EQ(failure(*updater), test.message) << test.what;
        EXPECT_FALSE(QFileInfo::exists(archive)) << test.what;
        EXPECT_FALSE(stagedAnything()) << test.what;

        // The server counts across the cases, so the number before is noted and one more expected.
        // The check runs on the updater that has just failed.
        const qsizetype checks = m_server.count(u"/feed.json"_s);
        check(*updater, true);
        EXPECT_EQ(m_server.count(u"/feed.json"_s), checks + 1) << test.what;
        EXPECT_EQ(updater->phase(), Updater::Phase::ready(good))
            << test.what << ": " << failure(*updater).toStdString();
        // The check has staged 1.1; left there, it would make stagedAnything true in the next
        // case.
        QDir(stagingRoot()).removeRecursively();
    }
}

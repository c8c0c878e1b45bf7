#include "Updater/InstallScript.h"
#include "support/UpdaterHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Kind = Updater::Phase::Kind;

namespace {

class UpdaterInstall : public UpdaterHarness {
protected:
    // An updater whose update 1.1 is staged and ready.
    std::unique_ptr<Updater> readyUpdater()
    {
        serveUpdate(u"1.1"_s);
        auto updater = makeUpdater();
        updater->setAutomaticallyDownloads(true);
        check(*updater, false);
        EXPECT_EQ(updater->phase().kind, Kind::ready);
        return updater;
    }
};

} // namespace

TEST_F(UpdaterInstall, InstallsOnQuitOnlyWhenReady)
{
    const auto idle = makeUpdater();
    idle->installOnQuit();
    serveUpdate(u"1.1"_s);
    const auto available = makeUpdater();
    available->setAutomaticallyDownloads(false);
    check(*available, true);
    ASSERT_EQ(available->phase().kind, Kind::available);
    available->installOnQuit();
    m_server.setRoute(u"/feed.json"_s, { 500, {} });
    check(*available, true);
    ASSERT_EQ(available->phase().kind, Kind::failed);
    available->installOnQuit();
    EXPECT_TRUE(m_launches.isEmpty());

    const auto updater = readyUpdater();
    updater->installOnQuit();
    ASSERT_EQ(m_launches.size(), 1);
    EXPECT_EQ(m_launches[0].pid, QCoreApplication::applicationPid());
    EXPECT_EQ(m_launches[0].staged, *updater->stagedApp());
    EXPECT_EQ(m_launches[0].destination, applicationFolder());
    EXPECT_FALSE(m_launches[0].relaunch) << "a plain quit does not start the application again";
    EXPECT_EQ(m_launches[0].program, u"Vorra"_s);
}

TEST_F(UpdaterInstall, RestartNowQuitsAndRelaunches)
{
    const auto updater = readyUpdater();
    updater->installAndRelaunch();
    EXPECT_EQ(m_quitRequests, 1);
    EXPECT_TRUE(updater->relaunchAfterInstall());
    updater->installOnQuit();
    ASSERT_EQ(m_launches.size(), 1);
    EXPECT_TRUE(m_launches[0].relaunch);
}

TEST_F(UpdaterInstall, OnlyAnInstalledFolderTheUserCanWriteIsReplaced)
{
    struct Case {
        const char* what;
        QString folder;
        QStringList unwritable;
        bool replaceable;
    };
    const QString folder = applicationFolder();
    const QString parent = QFileInfo(folder).path();
    const Case cases[] = {
        { "writable folder", folder, {}, true },
        { "not run from an installed folder", QString(), {}, false },
        { "folder the user cannot write", folder, { folder }, false },
        { "parent the user cannot write", folder, { parent }, false },
        { "a system prefix", u"/usr/local"_s, {}, false },
        { "the home folder", QDir::homePath(), {}, false },
    };
    const auto updater = readyUpdater();
    for (const Case& test : cases) {
        BundleInfo info = bundle();
        info.folder = test.folder;
        const auto candidate = makeUpdater(info);
        candidate->isWritable = [&test](const QString& path) { return !test.unwritable.contains(path); };
        EXPECT_EQ(candidate->canInstallInPlace(), test.replaceable) << test.what;
    }
    updater->isWritable = [](const QString&) { return false; };
    updater->installOnQuit();
    EXPECT_TRUE(m_launches.isEmpty()) << "a system install is left alone";
    EXPECT_TRUE(QFileInfo::exists(*updater->stagedApp()));
}

TEST_F(UpdaterInstall, FromTheFeedToTheNewFolder)
{
    const auto updater = readyUpdater();
    updater->launchInstaller = InstallScript::launch;
    updater->processID = 999'999; // no such process: the script need not wait
    updater->installOnQuit();
    const QString version = applicationFolder() + u"/resources/version.txt"_s;
    EXPECT_TRUE(QTest::qWaitFor([&] { return UpdateFixtures::readAll(version) == "1.1"; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(*updater->stagedApp()); }, 5'000));
    EXPECT_EQ(QDir(QFileInfo(applicationFolder()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { u"Vorra"_s });
}

/*
 * Follows a staged update from the quit to the replaced folder. readyUpdater() brings an updater
 * to the ready phase; installOnQuit() then hands the pid, the paths and the relaunch choice to
 * launchInstaller, whose calls the harness records in m_launches. Further tests ask
 * canInstallInPlace() about folders that must be left alone and run the install script on such
 * folders directly. The last test puts the real launcher in place of the recorder.
 */
#include "Updater/DesktopEntry.h"
#include "Updater/InstallFolder.h"
#include "Updater/InstallScript.h"
#include "support/InstallScriptRun.h"
#include "support/Patience.h"
#include "support/UpdaterHarness.h"

#include <QDir>
#include <QFile>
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
        // Serving again matters when a test has broken the feed route, and the setting below
        // matters when an earlier updater stored false in the shared settings file.
        serveUpdate(u"1.1"_s);
        auto updater = makeUpdater();
        updater->setAutomaticallyDownloads(true);
        check(*updater, false);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that has to return one.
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
    // The failing feed moves the same updater from available to failed, the third phase in which
    // quitting must launch nothing.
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
    // The request to quit is only counted here, so the test plays the quit itself. The wish to
    // relaunch has to last until then, and one launch in all may come of it.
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
    // The parent counts too, because the work folders of a swap lie beside the folder being
    // replaced.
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
    // The update was staged while the folder could be written. Write access must be asked for
    // again at the quit, and a refusal leaves the staged copy where it is.
    updater->isWritable = [](const QString&) { return false; };
    updater->installOnQuit();
    EXPECT_TRUE(m_launches.isEmpty()) << "a system install is left alone";
    EXPECT_TRUE(QFileInfo::exists(*updater->stagedApp()));
}

TEST_F(UpdaterInstall, OnlyAFolderOfItsOwnApartFromTheBooksIsReplaced)
{
    // Each folder holds Vorra 1.0 as its install left it, and what else the case puts there. The
    // updater replaces only a folder of its own away from the books; the install script, which does
    // not know where the books are, swaps only a folder holding nothing but its manifest's files.
    struct Case {
        const char* what;
        QString folder;
        QStringList others; // files that are not Vorra's, inside the folder
        QStringList books; // where the books are
        bool replaceable;
        bool swappedByScript;
        QString link = {}; // a link to the folder, made before the case
        bool unlisted = false; // no manifest: installed before installs listed their files
    };
    // The two verdicts differ in the three cases where the folder holds only listed files but lies
    // inside the books, around them or behind a link to them: the updater refuses, while the
    // script, called directly, swaps.
    const Case cases[] = {
        { "a per-user prefix like ~/.local", u"home/.local"_s,
            { u"bin/other-tool"_s, u"share/Vorra/Library/vorra.json"_s,
                u"share/Vorra/Library/Backups/2025-06-14.json"_s },
            { u"home/.local/share/Vorra/Library"_s }, false, false },
        { "a prefix holding another program's files", u"opt/tools"_s,
            { u"lib/libother.so"_s, u"share/applications/other.desktop"_s }, {}, false, false },
        { "a folder holding the books", u"Books"_s, { u"Library/vorra.json"_s, u"Library/Receipts/2025-06/cafe.pdf"_s },
            { u"Books/Library"_s }, false, false },
        { "an install made before installs listed their files", u"Applications/Old"_s, {}, {}, false, false, {}, true },
        { "a folder of its own inside the books", u"Library/Programs/Vorra"_s, {}, { u"Library"_s }, false, true },
        { "a folder of its own around books not made yet", u"Applications/Around"_s, {},
            { u"Applications/Around/Library"_s }, false, true },
        { "a folder of its own, the books named through a link to it", u"Applications/Linked"_s, {},
            { u"via/Library"_s }, false, true, u"via"_s },
        { "a clean folder of its own", u"Applications/Vorra"_s, {}, { u"home/.local/share/Vorra/Library"_s }, true,
            true },
    };
    const QDir temporary(m_temporary.path());
    for (const Case& test : cases) {
        const QString folder = temporary.filePath(test.folder);
        UpdateFixtures::writeApplication(folder, u"1.0"_s);
        if (test.unlisted)
            QFile::remove(QDir(folder).filePath(u"Manifest.txt"_s));
        for (const QString& other : test.others) {
            QDir().mkpath(QFileInfo(QDir(folder).filePath(other)).path());
            QFile file(QDir(folder).filePath(other));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not Vorra's");
        }
        // The books are then named as via/Library, which leads through the link into the folder
        // itself. Comparing the paths as text would miss that, so the link has to be resolved
        // although Library does not exist.
        if (!test.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(folder, temporary.filePath(test.link)));
        }

        BundleInfo info = bundle();
        info.folder = folder;
        const auto updater = makeUpdater(info);
        updater->protectedFolders = [&] {
            QStringList books;
            for (const QString& path : test.books)
                books.append(temporary.filePath(path));
            return books;
        };
        EXPECT_EQ(updater->canInstallInPlace(), test.replaceable) << test.what;

        // Written anew for each case, because a successful swap uses the staged copy up.
        const QString staged = temporary.filePath(u"staged/2.0/Vorra"_s);
        UpdateFixtures::writeApplication(staged, u"2.0"_s);
        // True is required whatever the verdict: a script that refuses a folder also ends with
        // status 0, so the version file is what tells a swap from a refusal.
        ASSERT_TRUE(UpdateFixtures::runInstallScript(staged, folder, false, temporary.filePath(u"marker"_s)));
        EXPECT_EQ(UpdateFixtures::readAll(folder + u"/resources/version.txt"_s), test.swappedByScript ? "2.0" : "1.0")
            << test.what;
        for (const QString& other : test.others) {
            EXPECT_EQ(UpdateFixtures::readAll(QDir(folder).filePath(other)), "not Vorra's") << test.what;
        }
        // Hidden entries are included because a work folder beside .local has a name that starts
        // with a dot as well.
        EXPECT_EQ(QFileInfo(folder).dir().entryList({ QFileInfo(folder).fileName() + u".quorix-*"_s },
                      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
            << test.what << ": no work folder is left";
    }
}

TEST_F(UpdaterInstall, FromTheFeedToTheNewFolder)
{
    // The desktop finds the entry through a link into the folder, as the install made it.
    const QString entry = u"share/applications/app.vorra.Test.desktop"_s;
    const QString link = m_temporary.filePath(u"data/applications/app.vorra.Test.desktop"_s);
    QDir().mkpath(QFileInfo(link).path());
    // The link holds a path, so it still leads to the entry after the folder behind that path has
    // been swapped.
    ASSERT_TRUE(QFile::link(QDir(applicationFolder()).filePath(entry), link));

    const auto updater = readyUpdater();
    updater->launchInstaller = InstallScript::launch;
    updater->processID = 999'999; // no such process: the script need not wait
    updater->installOnQuit();
    const QString version = applicationFolder() + u"/resources/version.txt"_s;
    // The script runs on its own, so its results are polled for. The new version can appear before
    // the script has finished, so the removal of the staged copy is awaited too before the
    // neighbouring entries are listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return UpdateFixtures::readAll(version) == "1.1"; }, kPatientMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(*updater->stagedApp()); }, kPatientMs));
    EXPECT_EQ(QDir(QFileInfo(applicationFolder()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { u"Vorra"_s });
    // The line breaks at both ends make this match the whole Exec line, and reading through the
    // link shows the entry as the desktop finds it.
    EXPECT_TRUE(UpdateFixtures::readAll(link).contains(
        "\nExec=" + DesktopEntry::quotedProgram(applicationFolder() + u"/Vorra"_s).toUtf8() + " %F\n"))
        << "the entry starts the program where it is installed, not where the update was made";
    EXPECT_TRUE(InstallFolder::holdsOnlyItsOwnFiles(applicationFolder())) << "and the next update can replace it";
}

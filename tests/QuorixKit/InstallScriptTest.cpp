/*
 * Runs the install script on real folders and looks at what is left on disk. Each test starts from
 * a fresh fixture with 1.0 installed and 2.0 staged, calls runScript, then reads the installed
 * version and, where it matters, lists the folder around the application. A relaunch is seen by
 * the marker file that the started program leaves. The failing runs name a staged folder that does
 * not exist.
 */
#include "Updater/InstallScript.h"
#include "support/InstallScriptRun.h"
#include "support/Patience.h"
#include "support/UpdateFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The script on real folders: an installed application 1.0 and a staged 2.0 in a version folder.
class InstallScriptTest : public testing::Test {
protected:
    // The members below are built from one another in the order they are declared, so m_temporary
    // has to stay first.
    QTemporaryDir m_temporary;
    // A path with spaces, quotes and shell syntax, which must reach the script as it stands.
    QString m_place = m_temporary.filePath(u"My \"Apps\" $(touch pwned) `x`"_s);
    QString m_installed = m_place + u"/Vorra"_s;
    QString m_versionFolder = m_temporary.filePath(u"caches/QuorixUpdate/2.0"_s);
    QString m_staged = m_versionFolder + u"/Vorra"_s;
    QString m_marker = m_temporary.filePath(u"launched"_s);

    void SetUp() override
    {
        UpdateFixtures::writeApplication(m_installed, u"1.0"_s);
        UpdateFixtures::writeApplication(m_staged, u"2.0"_s);
    }

    // Runs the script to its end, as the application would start it.
    void runScript(bool relaunch, qint64 pid = 0, const QString& staged = QString())
    {
        // An empty staged path stands for m_staged, since a default argument cannot name a member.
        // A pid of 0 goes in where the test has no process to wait for.
        EXPECT_TRUE(UpdateFixtures::runInstallScript(
            staged.isEmpty() ? m_staged : staged, m_installed, relaunch, m_marker, pid));
    }

    QByteArray installedVersion() const { return UpdateFixtures::readAll(m_installed + u"/resources/version.txt"_s); }
    QStringList besideInstalled() const
    {
        // Hidden entries count too, so a work folder left behind under a dotted name would show.
        return QDir(m_place).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

TEST_F(InstallScriptTest, SwapsTheFolderWithoutRelaunching)
{
    runScript(false);
    EXPECT_EQ(installedVersion(), "2.0");
    EXPECT_EQ(besideInstalled(), QStringList { u"Vorra"_s });
    EXPECT_FALSE(QFileInfo::exists(m_versionFolder));
    EXPECT_TRUE(QFileInfo(m_installed + u"/Vorra"_s).isExecutable());
    // Gives a program started by mistake time to leave its marker before its absence is checked.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(m_marker));
    // Had a shell run the $(touch pwned) in the path, the file would be in the directory it ran
    // in; two likely ones are looked at.
    EXPECT_FALSE(QFileInfo::exists(m_temporary.filePath(u"pwned"_s)));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(u"pwned"_s)));
}

TEST_F(InstallScriptTest, RelaunchesTheNewProgram)
{
    runScript(true);
    EXPECT_EQ(installedVersion(), "2.0");
    EXPECT_EQ(besideInstalled(), QStringList { u"Vorra"_s });
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(m_marker); }, kPatientMs));
}

// Folders of the user's own beside the application, named as an update's work folders once were:
// an update, whether it installs or fails, leaves them and their files as they were.
TEST_F(InstallScriptTest, LeavesTheUsersFoldersBesideTheApplicationAlone)
{
    // Listed in the order entryList sorts by name, as the comparison with besideInstalled goes by
    // position.
    const QStringList usersFolders = { u"Vorra.quorix-new"_s, u"Vorra.quorix-old"_s };
    struct Case {
        const char* what;
        QString staged;
        QByteArray installed;
    };
    const Case cases[] = {
        { "an update that installs", m_staged, "2.0" },
        { "an update whose copy fails", m_versionFolder + u"/Missing"_s, "1.0" },
    };
    for (const Case& test : cases) {
        // Both versions are written anew, because the first case leaves 2.0 installed and the
        // version folder removed.
        UpdateFixtures::writeApplication(m_installed, u"1.0"_s);
        UpdateFixtures::writeApplication(m_staged, u"2.0"_s);
        for (const QString& folder : usersFolders) {
            QDir(m_place).mkpath(folder + u"/notes"_s);
            QFile notes(QDir(m_place).filePath(folder + u"/notes/todo.txt"_s));
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write("the user's own");
        }
        runScript(false, 0, test.staged);
        EXPECT_EQ(installedVersion(), test.installed) << test.what;
        EXPECT_EQ(besideInstalled(), QStringList { u"Vorra"_s } + usersFolders) << test.what;
        for (const QString& folder : usersFolders) {
            EXPECT_EQ(UpdateFixtures::readAll(QDir(m_place).filePath(folder + u"/notes/todo.txt"_s)), "the user's own")
                << test.what << ": " << folder.toStdString();
        }
    }
}

TEST_F(InstallScriptTest, AFailedCopyLeavesTheOldApplicationWhole)
{
    runScript(true, 0, m_versionFolder + u"/Missing"_s);
    EXPECT_EQ(installedVersion(), "1.0");
    EXPECT_EQ(besideInstalled(), QStringList { u"Vorra"_s });
    EXPECT_FALSE(QFileInfo::exists(m_versionFolder)) << "the staged files go all the same";
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(m_marker); }, kPatientMs))
        << "the old one starts again";
}

TEST_F(InstallScriptTest, WaitsForTheApplicationToEnd)
{
    QProcess application;
    application.start(u"/bin/sleep"_s, { u"0.6"_s });
    ASSERT_TRUE(application.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    runScript(false, application.processId());
    // The clock starts after sleep does, so slightly less than 600 ms remain; 500 leaves room for
    // that and still shows that the script waited.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_EQ(application.state(), QProcess::NotRunning);
    EXPECT_EQ(installedVersion(), "2.0");
}

/*
 * Checks when a folder counts as holding nothing beyond its manifest, on folders built for the
 * purpose and on a real install. The first test makes an application folder per case, applies the
 * case's change and asks holdsOnlyItsOwnFiles. The second runs cmake's install step under a
 * temporary root, then reads back the manifest and the desktop entry. It is skipped where there is
 * no built program or no cmake.
 */
#include "Updater/InstallFolder.h"
#include "Updater/DesktopEntry.h"
#include "support/Patience.h"
#include "support/UpdateFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed assertion ends this helper alone, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

TEST(InstallFolder, HoldsOnlyWhatItsManifestLists)
{
    QTemporaryDir temporary;
    struct Case {
        const char* what;
        std::function<void(const QDir&)> change;
        bool own;
    };
    // Missing files are allowed, extra ones are not: removing Info.json still gives true, while an
    // unlisted empty folder or hidden file gives false.
    const Case cases[] = {
        { "as installed", [](const QDir&) {}, true },
        { "a listed file removed", [](const QDir& folder) { QFile::remove(folder.filePath(u"Info.json"_s)); }, true },
        { "a file nobody listed", [](const QDir& folder) { write(folder.filePath(u"notes.txt"_s), "mine"); }, false },
        { "a hidden file nobody listed",
            [](const QDir& folder) { write(folder.filePath(u"resources/.cache"_s), "mine"); }, false },
        { "an empty folder nobody listed", [](const QDir& folder) { folder.mkpath(u"Library"_s); }, false },
        { "a folder of files in place of a listed file",
            [](const QDir& folder) {
                // The file has to go first, or mkpath could not make a folder of the same name.
                QFile::remove(folder.filePath(u"resources/version.txt"_s));
                write(folder.filePath(u"resources/version.txt/vorra.json"_s), "books");
            },
            false },
        { "a link nobody listed",
            [](const QDir& folder) { QFile::link(QDir::tempPath(), folder.filePath(u"books"_s)); }, false },
        { "no manifest", [](const QDir& folder) { QFile::remove(folder.filePath(u"Manifest.txt"_s)); }, false },
        { "a manifest that is a link",
            [](const QDir& folder) {
                QFile::rename(folder.filePath(u"Manifest.txt"_s), folder.filePath(u"resources/list"_s));
                QFile::link(folder.filePath(u"resources/list"_s), folder.filePath(u"Manifest.txt"_s));
            },
            false },
    };
    int index = 0;
    for (const Case& test : cases) {
        const QString folder = temporary.filePath(QString::number(index++));
        UpdateFixtures::writeApplication(folder, u"1.0"_s);
        test.change(QDir(folder));
        EXPECT_EQ(InstallFolder::holdsOnlyItsOwnFiles(folder), test.own) << test.what;
    }
}

// The install rules of this build, run into a temporary folder: the manifest lists exactly what they
// put there, and the desktop entry starts the program where it was installed, written as an update
// writes it.
TEST(InstallFolder, TheInstallListsExactlyWhatItPuts)
{
    const QDir build(QCoreApplication::applicationDirPath() + u"/.."_s);
    const QString cmake = QStandardPaths::findExecutable(u"cmake"_s);
    if (!QFileInfo::exists(build.filePath(u"cmake_install.cmake"_s))
        || !QFileInfo::exists(build.filePath(u"Vorra/Vorra"_s)) || cmake.isEmpty())
        GTEST_SKIP() << "no built program to install";
    QTemporaryDir destination;
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DESTDIR goes in front of the prefix when files are copied, so /opt is not touched, while the
    // paths written into the entry keep the plain prefix.
    environment.insert(u"DESTDIR"_s, destination.path());
    install.setProcessEnvironment(environment);
    // A space, a percent sign and a dollar sign put the escaping to work; QProcess starts cmake
    // without a shell, so $HOME stays as text.
    const QString prefix = u"/opt/Vorra 100% $HOME"_s;
    install.start(cmake, { u"--install"_s, build.path(), u"--prefix"_s, prefix });
    ASSERT_TRUE(install.waitForFinished(kPatientMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString folder = destination.path() + prefix;
    // The list is in byte order, capitals before small letters, and names the manifest itself; a
    // file added to the install rules needs its line here.
    EXPECT_EQ(UpdateFixtures::readAll(QDir(folder).filePath(u"Manifest.txt"_s)),
        "Info.json\nManifest.txt\nVorra\nlibquorix-video.so\nlibvorra-heif.so\nlibvorra-ocr.so\n"
        "share/applications/app.vorra.Vorra.desktop\n"
        "share/icons/hicolor/scalable/apps/app.vorra.Vorra.svg\nshare/mime/packages/app.vorra.Vorra.xml\n"
        "vorra-pdf-reader\n");
    EXPECT_TRUE(InstallFolder::holdsOnlyItsOwnFiles(folder));
    // The install and an update write the program alike.
    const QString entry = QString::fromUtf8(
        UpdateFixtures::readAll(QDir(folder).filePath(u"share/applications/app.vorra.Vorra.desktop"_s)));
    EXPECT_TRUE(entry.contains(u"\nExec=\"/opt/Vorra 100%% \\\\$HOME/Vorra\" %F\n"_s)) << entry.toStdString();
    // Writing the same program again must change nothing, which holds only if both writers escape
    // alike.
    EXPECT_EQ(DesktopEntry::withProgram(entry, prefix + u"/Vorra"_s), entry);
}

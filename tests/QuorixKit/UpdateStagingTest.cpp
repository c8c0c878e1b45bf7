/*
 * Checks how a downloaded zip archive becomes an application folder that is ready to install.
 * UpdateStaging::stage unpacks it into a folder named after the version under a staging root,
 * stageDownloaded does so only after checking the signature of a file on disk, and validate then
 * compares the unpacked application with the expected identifier and version. Refusals arrive as
 * UpdateError, and the tests compare its message. Archives are built entry by entry, so a case can
 * differ from a good one in a single point. Many tests also list the root afterwards, because
 * leftovers count as failures too.
 */
#include "Updater/UpdateStaging.h"
#include "Updater/UpdateError.h"
#include "support/UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using UpdateFixtures::ZipEntry;

namespace {

class UpdateStagingTest : public testing::Test {
protected:
    // Has to stay declared before m_root, whose initialiser uses it. The folder and everything
    // staged in it are deleted with the fixture.
    QTemporaryDir m_temporary;
    // Nothing creates this folder in advance, so staging has to make the whole path itself.
    QString m_root = m_temporary.filePath(u"caches/app.vorra.Test/QuorixUpdate"_s);

    // The message of a staging that fails, or an empty text when it succeeds.
    QString stagingFailure(const QByteArray& zip, const QString& version = u"1.2"_s)
    {
        // Only UpdateError is turned into a text. Any other exception leaves the helper and fails
        // the test.
        try {
            UpdateStaging::stage(zip, version, m_root);
        } catch (const UpdateError& error) {
            return error.message();
        }
        return {};
    }
};

mode_t modeOf(const QString& path)
{
    // lstat reports on a link itself instead of its target, which the S_ISLNK check relies on. The
    // struct starts zeroed, so a missing path yields mode 0 and fails the mode checks.
    struct stat status { };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode;
}

} // namespace

TEST_F(UpdateStagingTest, UnpacksTheApplicationIntoItsVersionFolder)
{
    QList<ZipEntry> entries = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s);
    entries.append(ZipEntry { "Vorra/lib/libvorra.so.1", "library" });
    // A link entry carries its target as its contents, here a name in the link's own folder.
    entries.append(ZipEntry { "Vorra/lib/libvorra.so", "libvorra.so.1", ZipEntry::Kind::link, 0777 });
    // The leading 4 is the set-user-ID bit. Staging must drop it and keep 0755.
    entries.append(ZipEntry { "Vorra/tool", "#!/bin/sh\n", ZipEntry::Kind::file, 04755 });
    // Placed first and outside the application folder, so staging cannot simply take the first
    // entry for the application.
    entries.prepend(ZipEntry { "AAA-notes.txt", "read me" });
    // The manifest is made from the finished list, because validate, called below, refuses an
    // application with files that its manifest doesn't list.
    const QString staged
        = UpdateStaging::stage(UpdateFixtures::makeZip(UpdateFixtures::withManifest(entries)), u"1.2"_s, m_root);

    EXPECT_EQ(staged, QDir(m_root).filePath(u"1.2/Vorra"_s));
    EXPECT_EQ(UpdateFixtures::readAll(staged + u"/resources/version.txt"_s), "1.2");
    EXPECT_EQ(modeOf(staged + u"/Vorra"_s) & 07777, 0755u);
    EXPECT_EQ(modeOf(staged + u"/tool"_s) & 07777, 0755u) << "only the permission bits are kept";
    EXPECT_TRUE(S_ISLNK(modeOf(staged + u"/lib/libvorra.so"_s)));
    EXPECT_EQ(UpdateFixtures::readAll(staged + u"/lib/libvorra.so"_s), "library");
    EXPECT_EQ(UpdateStaging::validate(staged, UpdateFixtures::identifier, u"1.2"_s), u"Vorra"_s);
    // Hidden entries are listed as well, so that a leftover work folder or file would show up next
    // to the version folder.
    EXPECT_EQ(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { u"1.2"_s });
}

// The root holds one staged version at a time: staging 1.3 must clear away the folder of 1.2, even
// though that one was complete.
TEST_F(UpdateStagingTest, ASecondStagingRemovesTheFirst)
{
    UpdateStaging::stage(
        UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s)), u"1.2"_s, m_root);
    UpdateStaging::stage(
        UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.3"_s)), u"1.3"_s, m_root);
    EXPECT_EQ(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { u"1.3"_s });
}

// The signature is checked on the downloaded file as it lies on the disk, before anything of it is
// unpacked; the file goes, staged or not.
TEST_F(UpdateStagingTest, ADownloadedFileIsStagedOnlyUnderItsSignature)
{
    const UpdateFixtures::KeyPair keys = UpdateFixtures::makeKeyPair();
    const QByteArray archive = UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s));
    QByteArray changed = archive;
    // One bit in the middle is flipped, so the file keeps its size and only the signature check
    // can notice.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    struct Case {
        const char* what;
        QByteArray file; // what lies on the disk
        QString signature;
        bool staged;
    };
    const Case cases[] = {
        { "the signed archive", archive, keys.sign(archive), true },
        { "a byte changed on the disk", changed, keys.sign(archive), false },
        { "signed with another key", archive, UpdateFixtures::makeKeyPair().sign(archive), false },
        { "an empty file", {}, keys.sign(archive), false },
    };
    const QString path = UpdateStaging::archivePath(m_root);
    for (const Case& test : cases) {
        // The root is emptied for each row; the 1.2 folder of an earlier row would otherwise spoil
        // the listings below.
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test.file);
        // Closing writes out the buffered bytes. stageDownloaded opens the file by its path and
        // might otherwise find it incomplete.
        file.close();
        QString staged;
        QString failure;
        try {
            staged = UpdateStaging::stageDownloaded(path, test.signature, keys.publicKey, u"1.2"_s, m_root);
        } catch (const UpdateError& error) {
            failure = error.message();
        }
        if (test.staged) {
            EXPECT_EQ(failure, QString()) << test.what;
            EXPECT_EQ(UpdateFixtures::readAll(staged + u"/resources/version.txt"_s), "1.2") << test.what;
            EXPECT_EQ(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList { u"1.2"_s })
                << test.what;
        } else {
            // All refused rows get the same message, even the empty file: the signature is checked
            // before the contents are looked at as a zip.
            EXPECT_EQ(failure, u"The update’s signature didn’t match, so it wasn’t installed."_s) << test.what;
            EXPECT_EQ(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
                << test.what << ": nothing unpacked, and the file gone";
        }
    }
}

TEST_F(UpdateStagingTest, RefusesArchivesThatAreNotOneApplication)
{
    const QString noApp = u"The update didn’t contain an app."_s;
    const QString escaping = u"The update holds a file that would land outside its folder, so it wasn’t installed."_s;
    QList<ZipEntry> nested;
    for (ZipEntry entry : UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s)) {
        // Moves the application one level down, so "Vorra/Vorra" becomes "inner/Vorra/Vorra".
        // Staging accepts an application only at the top of the archive.
        entry.name.prepend("inner/");
        nested.append(entry);
    }
    struct Case {
        const char* what;
        QList<ZipEntry> entries;
        QString message;
    };
    // Entry names and link targets must both stay inside the staging folder. In "Vorra/../../evil"
    // the first ".." cancels "Vorra" and the second leaves the folder. A link's target counts from
    // the folder holding the link, so "../../.." climbs out from "Vorra/out". The last row stays
    // inside by name and by target, yet a file may not be written through a link, so it fails
    // while unpacking, with a different message.
    const Case cases[] = {
        { "application in a sub-folder", nested, noApp },
        { "no Info.json", { { "Vorra/Vorra", "#!/bin/sh\n", ZipEntry::Kind::file, 0755 } }, noApp },
        { "entry climbing out", { { "../evil", "x" } }, escaping },
        { "entry climbing out inside", { { "Vorra/../../evil", "x" } }, escaping },
        { "absolute entry", { { "/tmp/evil", "x" } }, escaping },
        { "link leading out", { { "Vorra/out", "../../..", ZipEntry::Kind::link, 0777 } }, escaping },
        { "absolute link", { { "Vorra/out", "/etc", ZipEntry::Kind::link, 0777 } }, escaping },
        // "up" is the folder itself by name, but followed through "self" it leaves the folder.
        { "link out through a link",
            { { "self", ".", ZipEntry::Kind::link, 0777 }, { "up", "self/../x", ZipEntry::Kind::link, 0777 } },
            escaping },
        { "file written through a link",
            { { "Vorra/", {}, ZipEntry::Kind::folder, 0755 }, { "Vorra/sub", ".", ZipEntry::Kind::link, 0777 },
                { "Vorra/sub/x", "y" } },
            u"The update couldn’t be unpacked."_s },
    };
    for (const Case& test : cases) {
        EXPECT_EQ(stagingFailure(UpdateFixtures::makeZip(test.entries)), test.message) << test.what;
        EXPECT_FALSE(QFileInfo::exists(QDir(m_root).filePath(u"1.2"_s))) << test.what << ": nothing left behind";
        EXPECT_FALSE(QFileInfo::exists(m_temporary.filePath(u"evil"_s))) << test.what;
    }
    EXPECT_EQ(stagingFailure("not a zip archive"_ba), u"The update couldn’t be unpacked."_s);
}

TEST_F(UpdateStagingTest, RefusesVersionsThatCannotNameAFolder)
{
    const QByteArray zip = UpdateFixtures::makeZip(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s));
    // The version becomes a folder name below the root, so paths, a leading dot, spaces and an
    // empty text are refused.
    for (const QString& version : { u"../x"_s, u"../../x"_s, u"/tmp/x"_s, u".hidden"_s, u""_s, u"1 2"_s, u"1/2"_s }) {
        EXPECT_EQ(stagingFailure(zip, version), u"The update’s version number isn’t valid, so it wasn’t installed."_s)
            << version.toStdString();
    }
    // This is where "../x" would lead, counted from the root.
    EXPECT_FALSE(QFileInfo::exists(m_temporary.filePath(u"caches/app.vorra.Test/x"_s)));
    // The root still doesn't exist, which shows that the version is checked before anything is
    // created.
    EXPECT_FALSE(QFileInfo::exists(m_root));
    // Letters, dashes and underscores are allowed. The application inside says 1.2, but stage
    // doesn't compare the two; that is left to validate.
    EXPECT_EQ(stagingFailure(zip, u"1.2-beta_3"_s), QString());
}

TEST_F(UpdateStagingTest, ValidationChecksIdentityVersionAndProgram)
{
    const QString mismatch = u"The downloaded update didn’t match this app."_s;
    const QString damaged = u"The downloaded app’s code signature is damaged."_s;
    // Stages the entries as 1.2 and validates the result against `expected`. An error from either
    // step comes back as its message, and an empty text means that both passed.
    const auto validation = [this](const QList<ZipEntry>& entries, const QString& expected) {
        try {
            UpdateStaging::validate(UpdateStaging::stage(UpdateFixtures::makeZip(entries), u"1.2"_s, m_root),
                UpdateFixtures::identifier, expected);
        } catch (const UpdateError& error) {
            return error.message();
        }
        return QString();
    };
    QList<ZipEntry> notExecutable = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s);
    // Index 2 is the program, "Vorra/Vorra". The cases below depend on the order in which
    // applicationEntries returns its entries.
    notExecutable[2].mode = 0644;
    QList<ZipEntry> noProgram = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s);
    noProgram.removeAt(2);
    QList<ZipEntry> programIsALink = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s);
    // The target exists inside the application, so the archive can be staged, and it is validate
    // that must refuse a program that is a link.
    programIsALink[2] = { "Vorra/Vorra", "resources/version.txt", ZipEntry::Kind::link, 0777 };
    // Installed, a file its manifest does not list would keep the next update from replacing it.
    QList<ZipEntry> unlisted = UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s);
    unlisted.append(ZipEntry { "Vorra/resources/extra.txt", "not listed" });

    EXPECT_EQ(validation(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s, u"app.other"_s), u"1.2"_s), mismatch);
    // Versions must match as text: 1.2.0 is not accepted where 1.2 was announced.
    EXPECT_EQ(validation(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2.0"_s), u"1.2"_s), mismatch);
    EXPECT_EQ(validation(notExecutable, u"1.2"_s), damaged);
    EXPECT_EQ(validation(noProgram, u"1.2"_s), damaged);
    EXPECT_EQ(validation(programIsALink, u"1.2"_s), damaged);
    EXPECT_EQ(validation(unlisted, u"1.2"_s), damaged);
    // The unchanged application passes, so the refusals above come from what each case altered.
    EXPECT_EQ(validation(UpdateFixtures::applicationEntries(u"Vorra"_s, u"1.2"_s), u"1.2"_s), QString());
}

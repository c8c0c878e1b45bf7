// Libraries reached through links (a library file kept in a synced folder, a drive that is not
// mounted) and saves that were stopped or failed part-way.
#include "StoreTestSupport.h"

#include "Models/LibraryJSON.h"
#include "Support/AtomicFile.h"
#include "support/PinnedEnvironment.h"

#include <QFileInfo>

#include <cerrno>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;
using Kind = LibraryStore::StoreError::Kind;

namespace {

// The leading slash lets this be appended straight to a folder path. Where a bare entry name is
// needed, mid(1) drops it again.
const QString kBackup = u"/vorra-"_s + QString::fromLatin1(kPinnedToday) + u".json"_s;

} // namespace

using LinkedLibrary = StoreFixture;

// Both rows run the same two saves. The first must write through the link and back up the old
// bytes, and the second must leave that backup alone.
TEST_F(LinkedLibrary, LinkedLibraryFileIsSavedThroughTheLinkAndBackedUpFromTheFileItself)
{
    const std::pair<QString, QString> rows[] = {
        { u"absolute"_s, scratch(u"absolute/Synced/vorra.json"_s) },
        { u"relative"_s, u"../Synced/vorra.json"_s },
    };
    for (const auto& [name, target] : rows) {
        SCOPED_TRACE(name.toStdString());
        const LibraryStore store(scratch(name + u"/Library"_s));
        const QString synced = scratch(name + u"/Synced/vorra.json"_s);
        const QByteArray before = LibraryJSON::encode(namedLibrary(u"before"_s));
        writeBytes(synced, before);
        QDir().mkpath(store.folder());
        // A relative target is stored as given and resolved from the folder that holds the link:
        // from relative/Library, "../Synced/vorra.json" leads to relative/Synced/vorra.json. The
        // folder has to exist before the link can be made in it.
        ASSERT_TRUE(QFile::link(target, store.fileURL()));

        const Library first = namedLibrary(u"first"_s);
        store.save(first);
        const QString backup = store.backupsFolder() + kBackup;
        EXPECT_TRUE(QFileInfo(store.fileURL()).isSymLink());
        EXPECT_EQ(readBytes(synced), LibraryJSON::encode(first));
        // The backup is the file the link led to before the save, never the link nor the saved file.
        EXPECT_FALSE(QFileInfo(backup).isSymLink());
        // A hard link would pass the symlink check above, yet later writes to the synced file
        // could show through it. Comparing file identity rules that out.
        EXPECT_FALSE(std::filesystem::equivalent(backup.toStdString(), synced.toStdString()));
        EXPECT_EQ(readBytes(backup), before);

        const Library second = namedLibrary(u"second"_s);
        store.save(second);
        EXPECT_TRUE(QFileInfo(store.fileURL()).isSymLink());
        EXPECT_EQ(store.load(), second);
        // Both saves fall under the same backup name, so this still holds "before" and not
        // "first": a later save does not replace the backup already there.
        EXPECT_EQ(readBytes(backup), before);
        EXPECT_EQ(entries(scratch(name + u"/Synced"_s)), QStringList { u"vorra.json"_s });
    }
}

TEST_F(LinkedLibrary, LibraryBehindALinkThatLeadsNowhereIsNotFoundAndNothingIsSavedOverIt)
{
    const QString unmounted = scratch(u"Unmounted"_s);
    struct Row {
        QString name;
        QString folder; // the library folder
        QString link; // the dangling link
        QString linkTarget;
        QString missing; // where the library should be
        // True when the link is the library folder or lies above it, so that the folder itself
        // cannot be reached. With a dangling file link the folder is there and prepare() is not
        // tried.
        bool folderUnreachable;
    };
    const Row rows[] = {
        { u"library file"_s, scratch(u"a/Library"_s), scratch(u"a/Library/vorra.json"_s),
            unmounted + u"/Books/vorra.json"_s, unmounted + u"/Books/vorra.json"_s, false },
        { u"library folder"_s, scratch(u"b/Library"_s), scratch(u"b/Library"_s), u"../Unmounted/Books"_s,
            unmounted + u"/Books"_s, true },
        { u"folder on the way"_s, scratch(u"c/Drive/Vorra/Library"_s), scratch(u"c/Drive"_s), unmounted, unmounted,
            true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        // Creates the link's parent and no more. For the third row that is c, because c/Drive must
        // be the link itself and not a real folder.
        QDir().mkpath(QFileInfo(row.link).absolutePath());
        ASSERT_TRUE(QFile::link(row.linkTarget, row.link));
        const QStringList before = entries(QFileInfo(row.link).absolutePath());
        const LibraryStore store(row.folder);

        const auto loadError = storeError([&] { store.load(); });
        EXPECT_EQ(loadError.kind(), Kind::notFound);
        EXPECT_EQ(loadError.errorDescription(), u"Vorra couldn\u2019t find its library at "_s + row.missing + u"."_s);
        // Whole errors are compared, so a save has to name the same missing path as the load did.
        EXPECT_EQ(storeError([&] { store.save(namedLibrary(u"new"_s)); }), loadError);
        EXPECT_TRUE(QFileInfo(row.link).isSymLink());
        EXPECT_EQ(entries(QFileInfo(row.link).absolutePath()), before);
        // Creating the target's folders would make the unmounted place look present and put a new
        // library there, so nothing may appear at that path.
        EXPECT_FALSE(QFileInfo::exists(unmounted));
        // Filing a receipt prepares the folder first, and says the same rather than "File exists".
        if (row.folderUnreachable) {
            EXPECT_EQ(storeError([&] { store.prepare(); }), loadError);
        }
    }
}

TEST_F(LinkedLibrary, LoadingRemovesWhatKilledSavesLeftButNotWhatARunningSaveWrites)
{
    const Library saved = namedLibrary(u"saved"_s);
    const Library runningSave = namedLibrary(u"running"_s);
    store().save(saved);
    const QString folder = libraryFolder();
    // Taken before the strays are planted, then extended with two names that resemble temporaries
    // but lack the leading dot and ".saving-". Those must survive.
    const QStringList kept = entries(folder) << u"vorra.json.backup"_s << u"vorra.json.Ab12Cd"_s;
    writeBytes(folder + u"/vorra.json.backup"_s, "the user's own copy");
    writeBytes(folder + u"/vorra.json.Ab12Cd"_s, "the user's own copy");
    writeBytes(folder + u"/.vorra.json.saving-Ab12Cd"_s, "a killed save");
    writeBytes(store().backupsFolder() + u"/.vorra-2025-06-14.json.saving-x9Y8z7"_s, "a killed backup");

    // Left uncommitted across the load, so its temporary file exists while the library still holds
    // the old bytes.
    AtomicFileWriter running(store().fileURL());
    running.write(LibraryJSON::encode(runningSave));
    EXPECT_EQ(store().load(), saved);
    QStringList left = entries(folder);
    for (const QString& name : kept)
        EXPECT_TRUE(left.removeOne(name)) << qPrintable(name);
    // With the kept names taken out, one entry must remain: the running writer's temporary. Zero
    // would mean the load deleted it, two that the killed save's file stayed.
    ASSERT_EQ(left.size(), 1) << qPrintable(left.join(u", "_s));
    EXPECT_NE(left.first(), u".vorra.json.saving-Ab12Cd"_s);
    EXPECT_EQ(entries(store().backupsFolder()), QStringList { kBackup.mid(1) });
    // Committing after the cleanup shows that the running save can still finish and that its bytes
    // become the library.
    running.commit();
    EXPECT_EQ(store().load(), runningSave);

    // Beside a linked library file, where its saves write.
    const QString synced = scratch(u"Synced"_s);
    QDir().mkpath(synced);
    // The real file moves away first, since a link cannot be created under a name that is taken.
    ASSERT_TRUE(QFile::rename(store().fileURL(), synced + u"/vorra.json"_s));
    ASSERT_TRUE(QFile::link(synced + u"/vorra.json"_s, store().fileURL()));
    writeBytes(synced + u"/.vorra.json.saving-Zz99Yy"_s, "a killed save");
    EXPECT_EQ(store().load(), runningSave);
    EXPECT_EQ(entries(synced), QStringList { u"vorra.json"_s });
}

TEST_F(LinkedLibrary, FailedFlushFailsTheSaveAndKeepsTheOldFile)
{
    const Library before = namedLibrary(u"before"_s);
    store().save(before);
    const QStringList layout = entries(libraryFolder());
    // This store shares the folder with the fixture's store but writes through a function whose
    // flush step always fails. The earlier save used the ordinary writer, so there is a good file
    // to preserve.
    const LibraryStore failingFlush(libraryFolder(), [](const QString& path, const QByteArray& bytes) {
        AtomicFileWriter file(path, [](int) {
            // errno is set before returning -1, as a failing system call does, and the expected
            // detail below carries the system's text for EIO.
            errno = EIO;
            return -1;
        });
        file.write(bytes);
        file.commit();
    });
    const auto error = storeError([&] { failingFlush.save(namedLibrary(u"after"_s)); });
    EXPECT_EQ(error.kind(), Kind::unwritable);
    EXPECT_EQ(error.detail(), store().fileURL() + u": Input/output error"_s);
    EXPECT_EQ(store().load(), before);
    // An unchanged listing shows that the failed save left no temporary file behind.
    EXPECT_EQ(entries(libraryFolder()), layout);
}

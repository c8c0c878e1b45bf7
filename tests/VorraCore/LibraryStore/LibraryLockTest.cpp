// The lock of a library folder, known by the folder's identity rather than the path it was taken
// through.
#include "StoreTestSupport.h"

#include "LibraryStore/LibraryLock.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;

using LockedFolder = StoreFixture;

// Reached through a link, renamed, or renamed with a link left at its old path, the folder held is
// still the one held, found where it lies now, and a lock taken through any path to it is refused
// and names this program; a folder made where it was is another. Once it is removed, nothing is
// held and it lies nowhere.
TEST_F(LockedFolder, IsKnownByItsIdentityHoweverItIsReached)
{
    const QString renamed = scratch(u"Renamed"_s);
    const QString link = scratch(u"Link"_s);
    const struct {
        const char* what;
        std::function<bool()> outside;
        QString reached; // a path that leads to the folder now; empty once it is gone
        QString lies; // where it lies now
        bool heldAtTheOldPath;
    } rows[] = {
        { "reached through a link", [&] { return QFile::link(libraryFolder(), link); }, link, libraryFolder(), true },
        { "renamed", [&] { return QDir().rename(libraryFolder(), renamed); }, renamed, renamed, false },
        { "renamed, a link left at the old path",
            [&] { return QDir().rename(libraryFolder(), renamed) && QFile::link(renamed, libraryFolder()); },
            libraryFolder(), renamed, true },
        { "removed", [&] { return QDir(libraryFolder()).removeRecursively(); }, QString(), QString(), false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A link first, so that removing the folder never goes through it.
        for (const QString& path : { link, libraryFolder(), renamed }) {
            QFile::remove(path);
            ASSERT_TRUE(QDir(path).removeRecursively());
        }
        ASSERT_TRUE(QDir().mkpath(libraryFolder()));
        const LibraryLock lock = LibraryLock::take(libraryFolder(), u"the address"_s);
        ASSERT_TRUE(lock.isHeld());
        const std::optional<FolderIdentity> folder = FolderIdentity::of(libraryFolder());

        ASSERT_TRUE(row.outside());
        EXPECT_EQ(lock.holds(libraryFolder()), row.heldAtTheOldPath);
        if (row.reached.isEmpty()) {
            EXPECT_FALSE(lock.isStillHeld());
            EXPECT_FALSE(lock.whereNow());
            continue;
        }
        EXPECT_TRUE(lock.isStillHeld());
        EXPECT_TRUE(lock.holds(row.reached));
        EXPECT_EQ(lock.folder(), folder);
        EXPECT_EQ(lock.whereNow(), QFileInfo(row.lies).canonicalFilePath());
        const LibraryLock another = LibraryLock::take(row.reached);
        EXPECT_FALSE(another.isHeld());
        ASSERT_TRUE(another.holder());
        EXPECT_EQ(another.holder()->pid, QCoreApplication::applicationPid());
        EXPECT_EQ(another.holder()->address, u"the address"_s);
        if (!row.heldAtTheOldPath) {
            ASSERT_TRUE(QDir().mkpath(libraryFolder()));
            EXPECT_FALSE(lock.holds(libraryFolder()));
        }
    }
}

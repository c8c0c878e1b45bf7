#include "StoreTestSupport.h"

#include "Models/LibraryJSON.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"
#include "support/LargeLibrary.h"
#include "support/PinnedEnvironment.h"

#include <QFileInfo>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;
using Kind = LibraryStore::StoreError::Kind;

namespace {

const QString kToday = QString::fromLatin1(kPinnedToday);

QString backupName(const Day& day)
{
    return u"vorra-"_s + day.iso() + u".json"_s;
}

// Backups of `count` days before 8 June 2025 (the latest is 7 June), oldest first.
QStringList seedBackups(const QString& backupsFolder, int count)
{
    QStringList names;
    for (int index = count; index >= 1; --index) {
        names.append(backupName(Day(2025, 6, 8).addingDays(-index)));
        writeBytes(backupsFolder + u'/' + names.constLast(), "old");
    }
    return names;
}

// Lets files written by this process grow to a given size only, so that a write fails part-way
// through as it does on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

TEST(StoreError, Texts)
{
    const std::pair<LibraryStore::StoreError, QString> rows[] = {
        { LibraryStore::StoreError::unreadable(u"bad key"_s, true),
            u"Vorra couldn\u2019t read its library: bad key. A daily backup is in the Backups folder."_s },
        { LibraryStore::StoreError::unreadable(u"bad key"_s), u"Vorra couldn\u2019t read its library: bad key."_s },
        { LibraryStore::StoreError::unwritable(u"disk full"_s), u"Vorra couldn\u2019t save: disk full."_s },
        { LibraryStore::StoreError::notAFile(), u"That file couldn\u2019t be added."_s },
        { LibraryStore::StoreError::tooLarge(1'073'800'000, LibraryJSON::kLargestFile),
            u"Vorra couldn\u2019t save: the books have grown to 1.1 GB, 58.2 kB more than the 1.1 GB that Vorra can "
            u"read back, so the books saved last are kept as they were."_s },
    };
    for (const auto& [error, text] : rows) {
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
    }
}

TEST(LibraryStoreLocations, JoinFolderNamesWithoutTouchingTheDisk)
{
    const LibraryStore store(u"/nowhere/at/all//Books/"_s);
    EXPECT_EQ(store.folder(), u"/nowhere/at/all/Books"_s);
    EXPECT_EQ(store.fileURL(), u"/nowhere/at/all/Books/vorra.json"_s);
    EXPECT_EQ(store.receiptsFolder(), u"/nowhere/at/all/Books/Receipts"_s);
    EXPECT_EQ(store.invoicesFolder(), u"/nowhere/at/all/Books/Invoices"_s);
    EXPECT_EQ(store.assetsFolder(), u"/nowhere/at/all/Books/Assets"_s);
    EXPECT_EQ(store.backupsFolder(), u"/nowhere/at/all/Books/Backups"_s);
    EXPECT_FALSE(QFileInfo::exists(u"/nowhere"_s));
    EXPECT_TRUE(LibraryStore::defaultFolder().endsWith(u"/Vorra/Library"_s));
    EXPECT_TRUE(QFileInfo(LibraryStore::defaultFolder()).isAbsolute());
}

using LibraryStoreLoad = StoreFixture;

TEST_F(LibraryStoreLoad, MissingFileIsNoLibraryAndCreatesNothing)
{
    EXPECT_EQ(store().load(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(libraryFolder()));

    QDir().mkpath(libraryFolder());
    EXPECT_EQ(store().load(), std::nullopt);
    EXPECT_TRUE(entries(libraryFolder()).isEmpty());
}

// A folder under the library file's name holds no library: it is refused as no file (the other
// things that are no file are in BrokenLibraryFile).
TEST_F(LibraryStoreLoad, LibraryFileThatIsAFolderIsRefused)
{
    QDir().mkpath(store().fileURL());
    const auto error = storeError([&] { store().load(); });
    EXPECT_EQ(error.kind(), Kind::notALibraryFile);
    EXPECT_EQ(error.errorDescription(),
        u"Vorra couldn’t open its library: "_s + store().fileURL() + u" is a folder, not a file."_s);
}

// The reader looks a little past the end of the text: a file ending anywhere in its last page,
// up to the page's very end, is read whole and nothing past it. What it writes into the text while
// it reads stays in the program's own copy.
TEST_F(LibraryStoreLoad, FileEndingAnywhereOnAPageLoads)
{
    const Library library = namedLibrary(u"Asha Traders"_s);
    const QByteArray text = LibraryJSON::encode(library);
    const qsizetype page = 4096;
    ASSERT_LT(text.size(), 2 * page - 64);
    // Large files are read into large pages where the system has them.
    const qsizetype largePage = 2 * 1024 * 1024;
    for (const qsizetype size : { 2 * page, 2 * page - 1, 2 * page - 63, 2 * page + 1, 17 * largePage,
             17 * largePage - 1, 17 * largePage - 63, 17 * largePage + 1 }) {
        SCOPED_TRACE(size);
        const QByteArray written = text + QByteArray(size - text.size(), '\n');
        writeBytes(store().fileURL(), written);
        ASSERT_EQ(QFileInfo(store().fileURL()).size(), size);
        EXPECT_EQ(store().load(), library);
        EXPECT_TRUE(readBytes(store().fileURL()) == written);
    }
}

using LibraryStoreSave = StoreFixture;

TEST_F(LibraryStoreSave, FirstSaveLaysOutTheFolderAndRoundTrips)
{
    const Library library = namedLibrary(u"Asha Traders / Pune"_s);
    store().save(library);

    EXPECT_EQ(entries(libraryFolder()),
        (QStringList { u"Assets"_s, u"Backups"_s, u"Invoices"_s, u"Receipts"_s, u"vorra.json"_s }));
    const QByteArray written = readBytes(store().fileURL());
    EXPECT_EQ(written, LibraryJSON::encode(library));
    EXPECT_EQ(entries(store().backupsFolder()), QStringList { u"vorra-"_s + kToday + u".json"_s });
    EXPECT_EQ(readBytes(store().backupsFolder() + u"/vorra-"_s + kToday + u".json"_s), written);
    EXPECT_EQ(store().load(), library);
}

TEST_F(LibraryStoreSave, BooksComeBackAsSavedWithInstantsToTheWholeSecond)
{
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 300;
    size.documents = 80;
    size.bankLines = 150;
    Library library = makeLargeLibrary(size);
    store().save(library);
    EXPECT_EQ(store().load(), library);

    Expense expense(Day(2025, 6, 1));
    expense.createdAt = QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0, 750), Qt::UTC);
    library.expenses.append(expense);
    store().save(library);
    const std::optional<Library> loaded = store().load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->expenses.constLast().createdAt, QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0), Qt::UTC));
    EXPECT_TRUE(readBytes(store().fileURL()).contains("\"2025-06-01T09:30:00Z\""));
}

TEST_F(LibraryStoreSave, BackupIsNamedAfterTheDayVorraTodaySets)
{
    qputenv("VORRA_TODAY", "2031-12-31");
    store().save(namedLibrary(u"A"_s));
    qputenv("VORRA_TODAY", kPinnedToday);
    EXPECT_EQ(entries(store().backupsFolder()), QStringList { u"vorra-2031-12-31.json"_s });
}

TEST_F(LibraryStoreSave, LaterSavesOfTheDayKeepTheFirstBackup)
{
    const Library first = namedLibrary(u"first"_s);
    const Library third = namedLibrary(u"third"_s);
    store().save(first);
    store().save(namedLibrary(u"second"_s));
    store().save(third);
    EXPECT_EQ(store().load(), third);
    EXPECT_EQ(entries(store().backupsFolder()), QStringList { u"vorra-"_s + kToday + u".json"_s });
    EXPECT_EQ(readBytes(store().backupsFolder() + u"/vorra-"_s + kToday + u".json"_s), LibraryJSON::encode(first));
}

// Damage written into the library file in place (a sync client, an editor that saves in place, a
// bad block) must never reach the day's backup: it is a file of its own from the moment it is made.
TEST_F(LibraryStoreSave, TheDaysBackupIsAFileOfItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path file = store().fileURL().toStdString();
    const auto backupOf = [this](const char* day) {
        return fs::path((store().backupsFolder() + u"/vorra-"_s + QLatin1StringView(day) + u".json"_s).toStdString());
    };
    const auto damageInPlace = [&file] {
        QFile books(QString::fromStdString(file.native()));
        ASSERT_TRUE(books.open(QIODevice::ReadWrite));
        ASSERT_GT(books.write("{\"expenses\": ]"), 0);
    };
    struct SaveDay {
        const char* day;
        Library saved;
        Library backedUp; // the first save in a new folder backs up what it saved; later days what they found
    };
    const Library first = namedLibrary(u"first"_s);
    const Library second = namedLibrary(u"second"_s);
    const Library third = namedLibrary(u"third"_s);
    const SaveDay days[]
        = { { "2025-06-08", first, first }, { "2025-06-09", second, first }, { "2025-06-10", third, second } };
    for (const SaveDay& day : days) {
        SCOPED_TRACE(day.day);
        qputenv("VORRA_TODAY", day.day);
        store().save(day.saved);
        const fs::path backup = backupOf(day.day);
        EXPECT_FALSE(fs::equivalent(backup, file));
        EXPECT_EQ(fs::hard_link_count(file), 1u);
        EXPECT_EQ(fs::hard_link_count(backup), 1u);
        damageInPlace();
        EXPECT_THROW(store().load(), LibraryStore::StoreError);
        EXPECT_EQ(LibraryJSON::decode(readBytes(QString::fromStdString(backup.native()))), day.backedUp);
        // A later save of the day leaves the backup as it was.
        store().save(namedLibrary(u"later"_s));
        EXPECT_EQ(LibraryJSON::decode(readBytes(QString::fromStdString(backup.native()))), day.backedUp);
        store().save(day.saved);
    }
    qputenv("VORRA_TODAY", kPinnedToday);
}

TEST_F(LibraryStoreSave, FirstSaveOfTheDayKeepsTheNewestFourteen)
{
    const QStringList seeded = seedBackups(store().backupsFolder(), 20);
    writeBytes(store().backupsFolder() + u"/notes.txt"_s, "mine");
    writeBytes(store().backupsFolder() + u"/Vorra-copy.json"_s, "mine");
    store().save(namedLibrary(u"A"_s));

    QStringList expected = seeded.mid(7); // the 13 latest
    expected << u"vorra-"_s + kToday + u".json"_s << u"notes.txt"_s << u"Vorra-copy.json"_s;
    expected.sort();
    EXPECT_EQ(entries(store().backupsFolder()), expected);
}

TEST_F(LibraryStoreSave, NameAfterTheDatesTakesOneOfTheFourteenPlaces)
{
    const QStringList seeded = seedBackups(store().backupsFolder(), 20);
    writeBytes(store().backupsFolder() + u"/vorra-manual.json"_s, "mine");
    store().save(namedLibrary(u"A"_s));

    QStringList expected = seeded.mid(8); // the 12 latest
    expected << u"vorra-"_s + kToday + u".json"_s << u"vorra-manual.json"_s;
    expected.sort();
    EXPECT_EQ(entries(store().backupsFolder()), expected);
}

TEST_F(LibraryStoreSave, PruningRemovesFilesAndLinksButNeverFolders)
{
    const QString backups = store().backupsFolder();
    const QStringList seeded = seedBackups(backups, 20);
    writeBytes(backups + u"/vorra-2000-01-01.json/keep.txt"_s, "inside");
    writeBytes(scratch(u"outside.json"_s), "outside");
    ASSERT_TRUE(QFile::link(scratch(u"outside.json"_s), backups + u"/vorra-2000-01-02.json"_s));
    store().save(namedLibrary(u"A"_s));

    QStringList expected = seeded.mid(7);
    expected << u"vorra-"_s + kToday + u".json"_s << u"vorra-2000-01-01.json"_s;
    expected.sort();
    EXPECT_EQ(entries(backups), expected);
    EXPECT_EQ(readBytes(backups + u"/vorra-2000-01-01.json/keep.txt"_s), "inside");
    EXPECT_EQ(readBytes(scratch(u"outside.json"_s)), "outside");
}

TEST_F(LibraryStoreSave, SaveWithTodaysBackupPresentDeletesNothing)
{
    QStringList expected = seedBackups(store().backupsFolder(), 20);
    writeBytes(store().backupsFolder() + u"/vorra-"_s + kToday + u".json"_s, "earlier today");
    expected << u"vorra-"_s + kToday + u".json"_s;
    expected.sort();
    store().save(namedLibrary(u"A"_s));
    EXPECT_EQ(entries(store().backupsFolder()), expected);
    EXPECT_EQ(readBytes(store().backupsFolder() + u"/vorra-"_s + kToday + u".json"_s), "earlier today");
}

TEST_F(LibraryStoreSave, FailedBackupIsIgnoredAndPruningStillRuns)
{
    const QStringList seeded = seedBackups(store().backupsFolder(), 20);
    const LibraryStore failingBackups(libraryFolder(), [](const QString& path, const QByteArray& bytes) {
        if (path.contains(u"/Backups/"_s))
            throw FileError(u"No space left on device"_s);
        writeFileAtomically(path, bytes);
    });
    const Library library = namedLibrary(u"A"_s);
    failingBackups.save(library);
    EXPECT_EQ(store().load(), library);
    EXPECT_EQ(entries(store().backupsFolder()), seeded.mid(6));
}

TEST_F(LibraryStoreSave, UnreplaceableLibraryFileFailsBeforeAnyBackup)
{
    const QStringList seeded = seedBackups(store().backupsFolder(), 20);
    writeBytes(store().fileURL() + u"/occupied.txt"_s, "a folder stands where the file goes");
    const auto error = storeError([&] { store().save(namedLibrary(u"A"_s)); });
    EXPECT_EQ(error.kind(), Kind::unwritable);
    EXPECT_TRUE(error.errorDescription().startsWith(u"Vorra couldn\u2019t save: "_s));
    EXPECT_TRUE(error.errorDescription().endsWith(u"."_s));
    EXPECT_EQ(entries(store().backupsFolder()), seeded);
}

TEST_F(LibraryStoreSave, WriteFailingPartWayLeavesThePreviousFileWhole)
{
    const Library before = namedLibrary(u"before"_s);
    store().save(before);
    const QByteArray previous = readBytes(store().fileURL());
    // Smaller and larger than a file's write buffer: the small one fails only when it is flushed.
    for (const qsizetype size : { 6000, 40000 }) {
        SCOPED_TRACE(size);
        const FileSizeLimit limit(4096);
        const auto error = storeError([&] { store().save(namedLibrary(QString(size, u'x'))); });
        EXPECT_EQ(error.kind(), Kind::unwritable);
        EXPECT_TRUE(error.detail().contains(u"vorra.json"_s)) << qPrintable(error.detail());
        EXPECT_FALSE(error.detail().contains(u"Unknown error"_s)) << qPrintable(error.detail());
    }
    EXPECT_EQ(readBytes(store().fileURL()), previous);
    EXPECT_EQ(store().load(), before);
    EXPECT_EQ(entries(libraryFolder()),
        (QStringList { u"Assets"_s, u"Backups"_s, u"Invoices"_s, u"Receipts"_s, u"vorra.json"_s }));
}

TEST_F(LibraryStoreSave, WriteFailingWhileTheLongListsAreWrittenLeavesThePreviousFileWhole)
{
    LargeLibrarySize size;
    size.years = 2;
    size.expenses = 1'500;
    size.documents = 300;
    size.bankLines = 600;
    const Library before = namedLibrary(u"before"_s);
    store().save(before);
    const QByteArray previous = readBytes(store().fileURL());
    {
        // Past the first records, while later runs of the lists are still being written.
        const FileSizeLimit limit(256 * 1024);
        const auto error = storeError([&] { store().save(makeLargeLibrary(size)); });
        EXPECT_EQ(error.kind(), Kind::unwritable);
        EXPECT_TRUE(error.detail().contains(u"vorra.json"_s)) << qPrintable(error.detail());
    }
    EXPECT_EQ(readBytes(store().fileURL()), previous);
    EXPECT_EQ(store().load(), before);
    EXPECT_EQ(entries(libraryFolder()),
        (QStringList { u"Assets"_s, u"Backups"_s, u"Invoices"_s, u"Receipts"_s, u"vorra.json"_s }));
}

TEST_F(LibraryStoreSave, FolderThatCannotBeMadeFailsTheSave)
{
    writeBytes(store().receiptsFolder(), "a file where a folder goes");
    const auto error = storeError([&] { store().save(namedLibrary(u"A"_s)); });
    EXPECT_EQ(error.kind(), Kind::unwritable);
    EXPECT_TRUE(error.detail().contains(u"Receipts"_s)) << qPrintable(error.detail());
    EXPECT_FALSE(QFileInfo::exists(store().fileURL()));
}

namespace {

// A small limit in place of the gigabyte, so that books can pass it in a test.
constexpr qsizetype kSmallLimit = 4096;

LibraryStore withSmallLimit(LibraryStore store)
{
    store.setLargestFile(kSmallLimit);
    return store;
}

// Books whose file is exactly `bytes` long, made so by the length of the business's name.
Library booksOfFileSize(qsizetype bytes)
{
    const qsizetype empty = LibraryJSON::encode(namedLibrary(QString())).size();
    Library library = namedLibrary(QString(bytes - empty, u'a'));
    EXPECT_EQ(LibraryJSON::encode(library).size(), bytes);
    return library;
}

QString tooLargeText(qsizetype size, qsizetype largest)
{
    using LibraryJSON::sizeForPeople;
    return u"Vorra couldn\u2019t save: the books have grown to "_s + sizeForPeople(size) + u", "_s
        + sizeForPeople(size - largest) + u" more than the "_s + sizeForPeople(largest)
        + u" that Vorra can read back, so the books saved last are kept as they were."_s;
}

} // namespace

// The store reads and writes to one limit: books whose file is as large as the largest file read
// are saved and read back, and a byte more is neither written nor read.
TEST_F(LibraryStoreSave, BooksAsLargeAsTheLargestFileReadAreSavedAndReadBackAndAByteMoreIsNot)
{
    const LibraryStore capped = withSmallLimit(store());
    EXPECT_EQ(store().largestFile(), LibraryJSON::kLargestFile);
    const Library atTheLimit = booksOfFileSize(kSmallLimit);
    capped.save(atTheLimit);
    EXPECT_EQ(QFileInfo(capped.fileURL()).size(), kSmallLimit);
    EXPECT_EQ(capped.load(), atTheLimit);

    const auto error = storeError([&] { capped.save(booksOfFileSize(kSmallLimit + 1)); });
    EXPECT_EQ(error.kind(), Kind::tooLarge);
    EXPECT_EQ(error.errorDescription().toStdString(),
        "Vorra couldn\u2019t save: the books have grown to 4.1 kB, 1 byte more than the 4.1 kB that Vorra can read "
        "back, so the books saved last are kept as they were.");
    EXPECT_EQ(capped.load(), atTheLimit);

    // Such a file, written without the limit, is one the store with the limit refuses to read.
    store().save(booksOfFileSize(kSmallLimit + 1));
    const auto refused = storeError([&] { capped.load(); });
    EXPECT_EQ(refused.kind(), Kind::unreadable);
    EXPECT_EQ(refused.detail(), capped.fileURL() + u" is 4.1 kB, larger than any books can be"_s);
}

// Books that have grown past the largest file read are not saved, however the file is written and
// however far past the limit they are: the last file saved stays byte for byte, with its backups,
// no new file is left beside it, and the words say how large the books are and what can be read.
TEST_F(LibraryStoreSave, BooksTooLargeToReadBackLeaveTheLastFileWholeAndNothingBesideIt)
{
    LargeLibrarySize some;
    some.years = 1;
    some.expenses = 200;
    some.documents = 40;
    some.bankLines = 80;
    const Library many = makeLargeLibrary(some);
    const Library overByOne = booksOfFileSize(kSmallLimit + 1);
    ASSERT_GT(LibraryJSON::encode(many).size(), 16 * kSmallLimit) << "written in many parts, most past the limit";

    int writes = 0;
    const LibraryStore::AtomicWriter counting = [&writes](const QString& path, const QByteArray& bytes) {
        ++writes;
        writeFileAtomically(path, bytes);
    };
    const struct {
        const char* name;
        LibraryStore store;
        const Library& books;
    } cases[] = {
        { "standard writer, a byte over", withSmallLimit(store()), overByOne },
        { "standard writer, many times over", withSmallLimit(store()), many },
        { "writer put in place, a byte over", withSmallLimit(LibraryStore(libraryFolder(), counting)), overByOne },
        { "writer put in place, many times over", withSmallLimit(LibraryStore(libraryFolder(), counting)), many },
    };

    const Library before = namedLibrary(u"before"_s);
    store().save(before);
    const QByteArray previous = readBytes(store().fileURL());
    const QStringList folder = entries(libraryFolder());
    const QStringList backups = entries(store().backupsFolder());
    const QByteArray backup = readBytes(store().backupsFolder() + u'/' + backups.value(0));
    ASSERT_EQ(folder, (QStringList { u"Assets"_s, u"Backups"_s, u"Invoices"_s, u"Receipts"_s, u"vorra.json"_s }));
    ASSERT_EQ(backups.size(), 1);

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto error = storeError([&] { test.store.save(test.books); });
        EXPECT_EQ(error.kind(), Kind::tooLarge);
        EXPECT_EQ(error.errorDescription(), tooLargeText(LibraryJSON::encode(test.books).size(), kSmallLimit));
        EXPECT_EQ(readBytes(store().fileURL()), previous);
        EXPECT_EQ(entries(libraryFolder()), folder);
        EXPECT_EQ(entries(store().backupsFolder()), backups);
        EXPECT_EQ(readBytes(store().backupsFolder() + u'/' + backups.value(0)), backup);
        EXPECT_EQ(test.store.load(), before);
    }
    EXPECT_EQ(writes, 0);
}

// Once the store holds the folder the books were opened from, everything it does goes into that
// folder where it lies now: renamed, with or without a link left at its path or another folder made
// there since, the books are saved, a receipt is filed, looked up and moved into "Removed", and the
// documents, the logo and the notes are placed, all in the folder renamed, and nothing is made or
// written at its old path. Once it is removed, saving, preparing and filing say the library is not
// there, and removing a receipt moves and makes nothing.
TEST_F(LibraryStoreSave, EverythingGoesIntoTheFolderOpenedWhereItLiesNow)
{
    const QString moved = scratch(u"Moved"_s);
    const struct {
        const char* what;
        std::function<bool()> outside;
        QString lies; // where the store finds the folder now; empty once it is gone
    } rows[] = {
        { "renamed", [&] { return QDir().rename(libraryFolder(), moved); }, moved },
        { "renamed, a link left at its path",
            [&] { return QDir().rename(libraryFolder(), moved) && QFile::link(moved, libraryFolder()); },
            libraryFolder() },
        { "renamed, another folder made at its path",
            [&] { return QDir().rename(libraryFolder(), moved) && QDir().mkpath(libraryFolder()); }, moved },
        { "removed", [&] { return QDir(libraryFolder()).removeRecursively(); }, QString() },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(libraryFolder()); // a link first, so that nothing is removed through it
        ASSERT_TRUE(QDir(libraryFolder()).removeRecursively() && QDir(moved).removeRecursively());
        LibraryStore opened = store();
        opened.save(namedLibrary(u"Opened"_s));
        writeBytes(scratch(u"cab.pdf"_s), "cab");
        const Attachment filed = opened.importReceipt(scratch(u"cab.pdf"_s), Day(2025, 6, 1), u"Cab"_s);
        opened.setOpenedFolder(HeldFolder::at(libraryFolder()));
        ASSERT_TRUE(row.outside());
        const bool anotherAtThePath = QFileInfo(libraryFolder()).isDir() && !QFileInfo(libraryFolder()).isSymLink();

        if (row.lies.isEmpty()) {
            EXPECT_FALSE(opened.whereNow());
            const QString told = u"Vorra couldn\u2019t find its library at "_s + libraryFolder() + u"."_s;
            EXPECT_EQ(storeError([&] { opened.save(namedLibrary(u"Later"_s)); }).errorDescription(), told);
            EXPECT_EQ(storeError([&] { opened.prepare(); }).errorDescription(), told);
            EXPECT_EQ(storeError([&] {
                opened.importReceipt(scratch(u"cab.pdf"_s), Day(2025, 6, 2), u"Cab"_s);
            }).errorDescription(),
                told);
            opened.removeAttachment(filed);
            EXPECT_FALSE(QFileInfo::exists(libraryFolder()));
            continue;
        }
        EXPECT_EQ(opened.whereNow(), row.lies == libraryFolder() ? row.lies : QFileInfo(row.lies).canonicalFilePath());
        opened.save(namedLibrary(u"Later"_s));
        EXPECT_EQ(LibraryStore(moved).load()->business.name, u"Later"_s);
        EXPECT_EQ(readBytes(*opened.url(filed)), "cab");
        const Attachment later = opened.importReceipt(scratch(u"cab.pdf"_s), Day(2025, 6, 2), u"Cab"_s);
        EXPECT_EQ(later.path, u"Receipts/2025-06/2025-06-02-cab.pdf"_s);
        EXPECT_EQ(readBytes(moved + u'/' + later.path), "cab");
        opened.removeAttachment(filed);
        EXPECT_EQ(entries(moved + u"/Removed"_s), QStringList { u"2025-06-01-cab.pdf"_s });
        EXPECT_TRUE(opened.addNote(u"A line"_s));
        EXPECT_EQ(LibraryStore(moved).note(), u"A line"_s);
        for (const QString& area : { opened.assetsFolder(), opened.invoicesFolder() }) {
            EXPECT_EQ(QFileInfo(area).canonicalFilePath(),
                QFileInfo(moved).canonicalFilePath() + u'/' + QFileInfo(area).fileName());
        }
        EXPECT_EQ(opened.relative(opened.assetsFolder() + u"/logo.png"_s), u"Assets/logo.png"_s);
        // The folder made at the path since is another, and stays as it was made.
        if (anotherAtThePath) {
            EXPECT_TRUE(entries(libraryFolder()).isEmpty());
        }
    }
}

// What the next start tells is kept beside the books a line at a time, read whole and let go; only
// a regular file is read, a pipe in its place never waited on.
TEST_F(LibraryStoreSave, TheNoteForTheNextStartKeepsEachLine)
{
    EXPECT_EQ(store().note(), QString());
    store().prepare();
    EXPECT_TRUE(store().addNote(u"Your books were saved beside the library file."_s));
    EXPECT_TRUE(store().addNote(u"The library folder\nwas moved."_s));
    EXPECT_EQ(store().note(), u"Your books were saved beside the library file. The library folder was moved."_s);
    store().removeNote();
    EXPECT_EQ(store().note(), QString());
    EXPECT_FALSE(QFileInfo::exists(store().noteFile()));

    ASSERT_EQ(::mkfifo(QFile::encodeName(store().noteFile()).constData(), 0600), 0);
    EXPECT_EQ(store().note(), QString());
}

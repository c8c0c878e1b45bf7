#include "StoreTestSupport.h"

#include "support/PinnedEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;
using Kind = LibraryStore::StoreError::Kind;

namespace {

const Day kMay3 { 2024, 5, 3 };

class LibraryStoreFiles : public StoreFixture {
protected:
    // A source file outside the library folder.
    QString source(const QString& name, const QByteArray& bytes = "receipt bytes")
    {
        const QString path = scratch(u"in/"_s + name);
        writeBytes(path, bytes);
        return path;
    }
};

} // namespace

TEST_F(LibraryStoreFiles, FilesACopyUnderTheMonthWithAReadableName)
{
    struct Row {
        QString sourceName;
        QString vendor;
        Day date;
        QString path;
    };
    const Row rows[] = {
        { u"IMG_0042.HEIC"_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-img-0042.heic"_s },
        { u"bill.pdf"_s, u"Café Coffee Day"_s, { 2025, 12, 31 }, u"Receipts/2025-12/2025-12-31-café-coffee-day.pdf"_s },
        { u"scan"_s, u"Asha Traders"_s, kMay3, u"Receipts/2024-05/2024-05-03-asha-traders.dat"_s },
        { u"photo.JPG"_s, u"   "_s, kMay3, u"Receipts/2024-05/2024-05-03-receipt.jpg"_s },
        { u"archive.tar.GZ"_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-archive-tar.gz"_s },
        { u".hidden"_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-hidden.dat"_s },
        { u"notes."_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-notes.dat"_s },
        // An extension of more than ten characters counts as none.
        { u"statement.exportedfile"_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-statement-exportedfile.dat"_s },
        { u"statement.tenletters"_s, QString(), kMay3, u"Receipts/2024-05/2024-05-03-statement.tenletters"_s },
    };
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const QByteArray bytes = row.sourceName.toUtf8() + " contents";
        const QString from = source(row.sourceName, bytes);
        const Attachment attachment = store().importReceipt(from, row.date, row.vendor);
        EXPECT_EQ(attachment.path, row.path);
        EXPECT_EQ(attachment.originalName, row.sourceName);
        EXPECT_FALSE(attachment.id.isNull());
        EXPECT_GE(attachment.addedAt, before);
        EXPECT_LE(attachment.addedAt, QDateTime::currentDateTimeUtc().addSecs(1));
        EXPECT_EQ(readBytes(libraryFolder() + u'/' + row.path), bytes);
        EXPECT_EQ(readBytes(from), bytes);
    }
    EXPECT_FALSE(QFileInfo::exists(store().removedFolder()));
}

TEST_F(LibraryStoreFiles, TakenNamesGetACounterFromTwo)
{
    QStringList paths;
    QSet<QUuid> ids;
    for (int index = 0; index < 3; ++index) {
        const Attachment attachment = store().importReceipt(source(u"a.PDF"_s), kMay3, u"Cafe"_s);
        paths << attachment.path;
        ids.insert(attachment.id);
    }
    EXPECT_EQ(paths,
        (QStringList { u"Receipts/2024-05/2024-05-03-cafe.pdf"_s, u"Receipts/2024-05/2024-05-03-cafe-2.pdf"_s,
            u"Receipts/2024-05/2024-05-03-cafe-3.pdf"_s }));
    EXPECT_EQ(ids.size(), 3);
}

// A name the books hold is never given to another file, also where no file lies (it was removed by
// hand): the expense that holds it keeps it, and the removal of either expense would take the
// other's file.
TEST_F(LibraryStoreFiles, NamesTheBooksHoldAreNotGivenAgain)
{
    const QStringList named { u"Receipts/2024-05/2024-05-03-cafe.pdf"_s, u"Receipts/2024-05/2024-05-03-cafe-3.pdf"_s };
    const LibraryStore::NamedPath byTheBooks = [&named](const QString& path) { return named.contains(path); };
    writeBytes(libraryFolder() + u"/Receipts/2024-05/2024-05-03-cafe-2.pdf"_s, "another receipt");

    EXPECT_EQ(store().importReceipt(source(u"a.pdf"_s), kMay3, u"Cafe"_s, byTheBooks).path,
        u"Receipts/2024-05/2024-05-03-cafe-4.pdf"_s);
    EXPECT_EQ(store().writeAttachment("mailed", u"Cafe.pdf"_s, kMay3, byTheBooks).path,
        u"Receipts/2024-05/2024-05-03-cafe-5.pdf"_s);
    EXPECT_FALSE(QFile::exists(libraryFolder() + u'/' + named.first()));
    EXPECT_EQ(readBytes(libraryFolder() + u"/Receipts/2024-05/2024-05-03-cafe-2.pdf"_s), "another receipt");
}

TEST_F(LibraryStoreFiles, OnlyRegularFilesAreFiled)
{
    QDir().mkpath(scratch(u"in/folder.pdf"_s));
    ASSERT_EQ(mkfifo(QFile::encodeName(scratch(u"in/pipe.pdf"_s)).constData(), 0600), 0);
    const QString rows[] = { scratch(u"in/missing.pdf"_s), scratch(u"in/folder.pdf"_s), scratch(u"in/pipe.pdf"_s) };
    for (const QString& path : rows) {
        SCOPED_TRACE(path.toStdString());
        const auto error = storeError([&] { store().importReceipt(path, kMay3, u"Cafe"_s); });
        EXPECT_EQ(error.kind(), Kind::notAFile);
        EXPECT_EQ(error.errorDescription(), u"That file couldn\u2019t be added."_s);
    }
    EXPECT_EQ(entries(libraryFolder()), (QStringList { u"Assets"_s, u"Backups"_s, u"Invoices"_s, u"Receipts"_s }));
    EXPECT_TRUE(entries(store().receiptsFolder()).isEmpty());

    // A link to a regular file is followed.
    ASSERT_TRUE(QFile::link(source(u"real.png"_s, "png"), scratch(u"in/link.png"_s)));
    const Attachment linked = store().importReceipt(scratch(u"in/link.png"_s), kMay3, QString());
    EXPECT_EQ(linked.path, u"Receipts/2024-05/2024-05-03-link.png"_s);
    EXPECT_FALSE(QFileInfo(store().url(linked).value()).isSymLink());
    EXPECT_EQ(readBytes(store().url(linked).value()), "png");
}

TEST_F(LibraryStoreFiles, VendorOfFortyDevanagariSyllablesIsFiled)
{
    QString vendor;
    for (int index = 0; index < 40; ++index)
        vendor += u"\u0915\u093F"_s; // कि, one character of six bytes
    const Attachment attachment = store().importReceipt(source(u"bill.pdf"_s), kMay3, vendor);
    EXPECT_EQ(attachment.path, u"Receipts/2024-05/2024-05-03-"_s + vendor.left(40) + u".pdf"_s);
    EXPECT_TRUE(QFileInfo::exists(store().url(attachment).value()));
}

class WrittenAttachments : public LibraryStoreFiles {
protected:
    void SetUp() override
    {
        LibraryStoreFiles::SetUp();
        m_previousTemporary = qgetenv("TMPDIR");
        QDir().mkpath(temporaryFolder());
        qputenv("TMPDIR", QFile::encodeName(temporaryFolder()));
    }
    void TearDown() override
    {
        if (m_previousTemporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemporary);
    }
    QString temporaryFolder() const { return scratch(u"a/b/tmp"_s); }

private:
    QByteArray m_previousTemporary;
};

TEST_F(WrittenAttachments, AreFiledUnderTheirOwnNameAndLeaveNothingBehind)
{
    struct Row {
        QString name;
        QString path;
    };
    const Row rows[] = {
        { u"Invoice.PDF"_s, u"Receipts/2024-05/2024-05-03-invoice.pdf"_s },
        // Names from a mail are outside input: only their last part names the temporary file.
        { u"../../x/y.pdf"_s, u"Receipts/2024-05/2024-05-03-x-y.pdf"_s },
        { u"..\\..\\win.png"_s, u"Receipts/2024-05/2024-05-03-win.png"_s },
        // A line break parts words; a NUL, which no one sees, parts nothing.
        { u"a\nb\u0000c.txt"_s, u"Receipts/2024-05/2024-05-03-a-bc.txt"_s },
        { QString(), u"Receipts/2024-05/2024-05-03-attachment.dat"_s },
        { u".."_s, u"Receipts/2024-05/2024-05-03-receipt.dat"_s },
        { u"/"_s, u"Receipts/2024-05/2024-05-03-receipt.dat"_s },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const QByteArray bytes = "%PDF " + row.name.toUtf8();
        const Attachment attachment = store().writeAttachment(bytes, row.name, kMay3);
        EXPECT_EQ(attachment.path, row.path);
        EXPECT_EQ(attachment.originalName, row.name);
        EXPECT_EQ(readBytes(store().url(attachment).value()), bytes);
        EXPECT_TRUE(entries(temporaryFolder()).isEmpty());
        QFile::remove(store().url(attachment).value());
    }
    EXPECT_EQ(entries(scratch()), (QStringList { u"Library"_s, u"a"_s }));
    EXPECT_EQ(entries(scratch(u"a"_s)), QStringList { u"b"_s });
    EXPECT_EQ(entries(scratch(u"a/b"_s)), QStringList { u"tmp"_s });
}

TEST_F(WrittenAttachments, VeryLongNameKeepsItsExtension)
{
    const QString name = QString(300, u'é') + u".pdf"_s;
    const Attachment attachment = store().writeAttachment("x", name, kMay3);
    EXPECT_EQ(attachment.path, u"Receipts/2024-05/2024-05-03-"_s + QString(40, u'é') + u".pdf"_s);
    EXPECT_EQ(attachment.originalName, name);
}

TEST_F(WrittenAttachments, FailedImportStillRemovesTheTemporaryFolder)
{
    writeBytes(store().receiptsFolder(), "a file where a folder goes");
    const auto error = storeError([&] { store().writeAttachment("x", u"a.pdf"_s, kMay3); });
    EXPECT_EQ(error.kind(), Kind::unwritable);
    EXPECT_TRUE(entries(temporaryFolder()).isEmpty());
}

TEST_F(LibraryStoreFiles, RemovedFilesMoveIntoRemovedAndClashesGetAPrefix)
{
    const Attachment may = store().importReceipt(source(u"a.pdf"_s, "may"), kMay3, u"Cafe"_s);
    Attachment june = store().importReceipt(source(u"b.pdf"_s, "june"), { 2024, 6, 3 }, u"Cafe"_s);
    // The same file name in another month.
    const QString juneFile = store().url(june).value();
    const QString renamed = store().receiptsFolder() + u"/2024-06/2024-05-03-cafe.pdf"_s;
    ASSERT_TRUE(QFile::rename(juneFile, renamed));
    june.path = store().relative(renamed);

    store().removeAttachment(may);
    store().removeAttachment(june);
    const QStringList removed = entries(store().removedFolder());
    ASSERT_EQ(removed.size(), 2);
    EXPECT_TRUE(removed.contains(u"2024-05-03-cafe.pdf"_s));
    const QString prefixed = removed.at(removed.at(0) == u"2024-05-03-cafe.pdf"_s ? 1 : 0);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{6}-2024-05-03-cafe\\.pdf$"_s).match(prefixed).hasMatch())
        << qPrintable(prefixed);
    EXPECT_EQ(readBytes(store().removedFolder() + u"/2024-05-03-cafe.pdf"_s), "may");
    EXPECT_EQ(readBytes(store().removedFolder() + u'/' + prefixed), "june");
    EXPECT_FALSE(QFileInfo::exists(store().url(may).value()));
    EXPECT_FALSE(QFileInfo::exists(renamed));
}

TEST_F(LibraryStoreFiles, RemovingMovesNothingItShouldNot)
{
    const Attachment filed = store().importReceipt(source(u"a.pdf"_s), kMay3, u"Cafe"_s);
    writeBytes(scratch(u"outside.pdf"_s), "outside");
    const QString rows[] = {
        u"Receipts/2024-05/missing.pdf"_s, // file missing
        u"../outside.pdf"_s, // outside the library folder
        scratch(u"outside.pdf"_s), // absolute
        u"Receipts/2024-05"_s, // a folder
        u"Receipts"_s,
    };
    for (const QString& path : rows) {
        SCOPED_TRACE(path.toStdString());
        Attachment crafted = filed;
        crafted.path = path;
        store().removeAttachment(crafted);
        EXPECT_TRUE(entries(store().removedFolder()).isEmpty());
    }
    EXPECT_EQ(readBytes(scratch(u"outside.pdf"_s)), "outside");
    EXPECT_TRUE(QFileInfo::exists(store().url(filed).value()));
}

TEST_F(LibraryStoreFiles, StoredPathsResolveOnlyInsideTheirArea)
{
    const LibraryStore library = store();
    store().save(Library());
    const QString receipt = libraryFolder() + u"/Receipts/2024-05/a.pdf"_s;
    const QString logo = libraryFolder() + u"/Assets/logo.png"_s;
    struct Row {
        QString path;
        std::optional<QString> url; // as an attachment's path
        std::optional<QString> logoURL; // as the logo's path
    };
    const Row rows[] = {
        { u"Receipts/2024-05/a.pdf"_s, receipt, std::nullopt },
        { u"./Receipts//2024-05/./a.pdf"_s, receipt, std::nullopt },
        { u"Assets/logo.png"_s, std::nullopt, logo },
        // The books themselves are never a receipt or a logo.
        { u"vorra.json"_s, std::nullopt, std::nullopt },
        { u"Backups/vorra-"_s + QString::fromLatin1(kPinnedToday) + u".json"_s, std::nullopt, std::nullopt },
        { u"Receipts"_s, std::nullopt, std::nullopt },
        { u"Invoices/x.pdf"_s, std::nullopt, std::nullopt },
        { u"../outside.pdf"_s, std::nullopt, std::nullopt },
        { u"Receipts/../../outside.pdf"_s, std::nullopt, std::nullopt },
        { u"../../.ssh/id_rsa"_s, std::nullopt, std::nullopt },
        { u"/etc/passwd"_s, std::nullopt, std::nullopt },
        { u"Receipts/a\u0000.pdf"_s, std::nullopt, std::nullopt },
        { QString(), std::nullopt, std::nullopt },
        { u"./"_s, std::nullopt, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(library.url(Attachment(row.path, u"x.pdf"_s)), row.url);
        Business business;
        business.logoFile = row.path;
        EXPECT_EQ(library.logoURL(business), row.logoURL);
    }
    EXPECT_EQ(library.logoURL(Business()), std::nullopt);
}

TEST_F(LibraryStoreFiles, LinksInsideTheFolderLeadNowhereElse)
{
    store().save(Library());
    const Attachment filed = store().importReceipt(source(u"a.pdf"_s, "receipt"), kMay3, u"Cafe"_s);
    writeBytes(scratch(u"elsewhere/x.pdf"_s), "outside");
    writeBytes(scratch(u"elsewhere/logo.png"_s), "outside");
    const QString backup = u"vorra-"_s + QString::fromLatin1(kPinnedToday) + u".json"_s;
    const QString receipts = store().receiptsFolder();
    // A folder link to elsewhere, file links to the books and a backup, and one link that stays inside.
    ASSERT_TRUE(QFile::link(scratch(u"elsewhere"_s), receipts + u"/away"_s));
    ASSERT_TRUE(QFile::link(u"../vorra.json"_s, receipts + u"/books.pdf"_s));
    ASSERT_TRUE(QFile::link(u"../../Backups/"_s + backup, receipts + u"/2024-05/backup.pdf"_s));
    ASSERT_TRUE(QFile::link(scratch(u"elsewhere/logo.png"_s), store().assetsFolder() + u"/logo.png"_s));
    ASSERT_TRUE(QFile::link(u"2024-05/"_s + QFileInfo(filed.path).fileName(), receipts + u"/same.pdf"_s));
    const QByteArray books = readBytes(store().fileURL());

    for (const QString& path : { u"Receipts/away/x.pdf"_s, u"Receipts/books.pdf"_s, u"Receipts/2024-05/backup.pdf"_s,
             u"vorra.json"_s, u"Backups/"_s + backup }) {
        SCOPED_TRACE(path.toStdString());
        const Attachment crafted(path, u"x.pdf"_s);
        EXPECT_EQ(store().url(crafted), std::nullopt);
        store().removeAttachment(crafted);
        EXPECT_TRUE(entries(store().removedFolder()).isEmpty());
    }
    Business business;
    business.logoFile = u"Assets/logo.png"_s;
    EXPECT_EQ(store().logoURL(business), std::nullopt);
    EXPECT_EQ(readBytes(scratch(u"elsewhere/x.pdf"_s)), "outside");
    EXPECT_EQ(readBytes(store().fileURL()), books);
    EXPECT_EQ(readBytes(store().backupsFolder() + u'/' + backup), books);

    // A link that stays in the receipts folder is a receipt like any other.
    const Attachment same(u"Receipts/same.pdf"_s, u"same.pdf"_s);
    EXPECT_EQ(readBytes(store().url(same).value()), "receipt");
    store().removeAttachment(same);
    EXPECT_EQ(entries(store().removedFolder()), QStringList { u"same.pdf"_s });
}

// A receipts folder, or a month of it, that the user made a link to keep the files on another disk:
// what is filed through it is found again. One that leads among the library's own files is refused
// before anything is written.
TEST_F(LibraryStoreFiles, FoldersTheUserMadeLinksKeepWhatIsFiledThroughThem)
{
    struct Case {
        const char* what;
        QString link; // inside the library folder
        QString leadsTo;
        QString filedAt; // where the receipt is written
    };
    const Case cases[] = {
        { "the receipts folder", u"Receipts"_s, scratch(u"other disk/Receipts"_s),
            scratch(u"other disk/Receipts/2024-05/2024-05-03-cafe.pdf"_s) },
        { "a month folder", u"Receipts/2024-05"_s, scratch(u"other disk/May"_s),
            scratch(u"other disk/May/2024-05-03-cafe.pdf"_s) },
        { "a month folder, by a relative link", u"Receipts/2024-05"_s, u"../../May"_s,
            scratch(u"May/2024-05-03-cafe.pdf"_s) },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(libraryFolder()).removeRecursively();
        QDir(scratch(u"other disk"_s)).removeRecursively();
        QDir(scratch(u"May"_s)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(libraryFolder() + u'/' + test.link).absolutePath()));
        const QString target = QDir::isAbsolutePath(test.leadsTo)
            ? test.leadsTo
            : QDir::cleanPath(QFileInfo(libraryFolder() + u'/' + test.link).absolutePath() + u'/' + test.leadsTo);
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QFile::link(test.leadsTo, libraryFolder() + u'/' + test.link));

        const Attachment filed = store().importReceipt(source(u"a.pdf"_s, "receipt"), kMay3, u"Cafe"_s);
        EXPECT_EQ(filed.path, u"Receipts/2024-05/2024-05-03-cafe.pdf"_s);
        ASSERT_TRUE(store().url(filed).has_value());
        EXPECT_EQ(readBytes(*store().url(filed)), "receipt");
        EXPECT_EQ(readBytes(test.filedAt), "receipt");
        const Attachment mailed = store().writeAttachment("mailed", u"bill.pdf"_s, kMay3);
        EXPECT_EQ(readBytes(store().url(mailed).value_or(QString())), "mailed");
    }
}

// The receipts folder, or a month of it, as a link that leads among the library's own files: the
// receipt is refused before anything is made through the link, the month's folder included.
TEST_F(LibraryStoreFiles, AFolderLinkedAmongTheLibrarysOwnFilesIsRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* what;
        QString link; // inside the library folder, made in place of what stood there
        QString leadsTo;
    };
    const Case cases[] = {
        { "the receipts folder, to the library folder", u"Receipts"_s, u"."_s },
        { "the receipts folder, to the backups", u"Receipts"_s, u"Backups"_s },
        { "the receipts folder, to the assets", u"Receipts"_s, libraryFolder() + u"/Assets"_s },
        { "a month folder, to the backups", u"Receipts/2024-05"_s, u"../Backups"_s },
    };
    // Every entry under the folder, links not followed.
    const auto tree = [this] {
        QStringList names;
        QDirIterator it(libraryFolder(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(it.next());
        names.sort();
        return names.join(u'\n').toStdString();
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(libraryFolder()).removeRecursively();
        store().save(Library());
        const QString link = libraryFolder() + u'/' + test.link;
        QDir(link).removeRecursively();
        ASSERT_TRUE(QFile::link(test.leadsTo, link));
        const std::string before = tree();
        const QByteArray books = readBytes(store().fileURL());

        const QString from = source(u"a.pdf"_s, "receipt");
        const auto error = storeError([&] { store().importReceipt(from, kMay3, u"Cafe"_s); });
        EXPECT_EQ(error.kind(), Kind::unwritable);
        EXPECT_EQ(error.errorDescription(),
            u"Vorra couldn\u2019t save: "_s + store().receiptsFolder()
                + u"/2024-05: it leads somewhere receipts can\u2019t be kept."_s);
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(readBytes(store().fileURL()), books);
        // An e-mail's attachment takes the same way in.
        EXPECT_EQ(
            storeError([&] { store().writeAttachment("mailed", u"bill.pdf"_s, kMay3); }).kind(), Kind::unwritable);
        EXPECT_EQ(tree(), before);
    }
}

TEST_F(LibraryStoreFiles, RelativePathsOfLocations)
{
    const LibraryStore library = store();
    const std::pair<QString, QString> rows[] = {
        { libraryFolder() + u"/Receipts/2024-05/x.pdf"_s, u"Receipts/2024-05/x.pdf"_s },
        { libraryFolder() + u"//Assets/./logo.png"_s, u"Assets/logo.png"_s },
        { libraryFolder() + u"/Receipts/../vorra.json"_s, u"vorra.json"_s },
        { scratch(u"elsewhere/x.pdf"_s), scratch(u"elsewhere/x.pdf"_s) },
        { libraryFolder() + u"2/x.pdf"_s, libraryFolder() + u"2/x.pdf"_s },
        { libraryFolder(), libraryFolder() },
    };
    for (const auto& [location, expected] : rows)
        EXPECT_EQ(library.relative(location), expected) << qPrintable(location);
}

TEST_F(LibraryStoreFiles, CopyTakesEveryEntryIntoANewFolder)
{
    store().save(Library());
    const Attachment attachment = store().importReceipt(source(u"a.pdf"_s, "receipt"), kMay3, u"Cafe"_s);
    store().removeAttachment(store().importReceipt(source(u"b.pdf"_s), kMay3, u"Old"_s));
    writeBytes(libraryFolder() + u"/.hidden"_s, "hidden");
    const QStringList original = entries(libraryFolder());

    const LibraryStore copied = store().copy(scratch(u"chosen/deeper/Vorra Library"_s));
    EXPECT_EQ(copied.folder(), scratch(u"chosen/deeper/Vorra Library"_s));
    EXPECT_EQ(entries(copied.folder()), original);
    EXPECT_TRUE(original.contains(u"Removed"_s));
    EXPECT_EQ(entries(copied.removedFolder()), QStringList { u"2024-05-03-old.pdf"_s });
    EXPECT_EQ(readBytes(copied.url(attachment).value()), "receipt");
    EXPECT_EQ(readBytes(copied.fileURL()), readBytes(store().fileURL()));
    EXPECT_EQ(entries(copied.backupsFolder()), entries(store().backupsFolder()));
    EXPECT_EQ(entries(libraryFolder()), original);
}

TEST_F(LibraryStoreFiles, CopyStopsAtANameClashBeforeCopying)
{
    store().save(Library());
    writeBytes(scratch(u"chosen/vorra.json"_s), "someone else's");
    const auto error = storeError([&] { store().copy(scratch(u"chosen"_s)); });
    EXPECT_EQ(error.kind(), Kind::unwritable);
    EXPECT_EQ(
        error.errorDescription(), u"Vorra couldn\u2019t save: \u201Cvorra.json\u201D already exists in that folder."_s);
    EXPECT_EQ(entries(scratch(u"chosen"_s)), QStringList { u"vorra.json"_s });
    EXPECT_EQ(readBytes(scratch(u"chosen/vorra.json"_s)), "someone else's");
}

TEST_F(LibraryStoreFiles, CopyRefusesAFolderInsideTheLibrary)
{
    store().save(Library());
    ASSERT_TRUE(QFile::link(libraryFolder(), scratch(u"shortcut"_s)));
    const QStringList original = entries(libraryFolder());
    const QString rows[] = {
        libraryFolder(),
        libraryFolder() + u"/Receipts/Vorra Library"_s,
        scratch(u"shortcut/Vorra Library"_s),
    };
    for (const QString& destination : rows) {
        SCOPED_TRACE(destination.toStdString());
        const auto error = storeError([&] { store().copy(destination); });
        EXPECT_EQ(error.errorDescription(),
            u"Vorra couldn\u2019t move the books: that folder is inside the library folder."_s);
        EXPECT_EQ(entries(libraryFolder()), original);
        EXPECT_TRUE(entries(store().receiptsFolder()).isEmpty());
    }
}

#include "StoreTestSupport.h"

#include "LibraryStore/FiledReceipts.h"
#include "LibraryStore/ReceiptDigestCache.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;

namespace {

class FiledReceiptsTest : public StoreFixture {
protected:
    // A file outside the library folder, as it comes to be filed.
    QString incoming(const QString& name, const QByteArray& bytes)
    {
        writeBytes(scratch(u"in/"_s + name), bytes);
        return scratch(u"in/"_s + name);
    }
    void file(const QString& storedPath, const QByteArray& bytes)
    {
        writeBytes(libraryFolder() + u'/' + storedPath, bytes);
    }
};

} // namespace

// A file is known by its bytes among the files of its size, in any month, and under any name.
TEST_F(FiledReceiptsTest, AFileIsFoundByItsBytesAlone)
{
    file(u"Receipts/2025-03/2025-03-12-lotus.pdf"_s, "%PDF lotus 1180");
    file(u"Receipts/2025-04/2025-04-02-cabs.pdf"_s, "%PDF cabs 00118"); // the same size, other bytes
    file(u"Receipts/2025-05/2025-05-01-lotus.pdf"_s, "%PDF lotus 1180");
    file(u"Receipts/loose.pdf"_s, "%PDF lotus 1180"); // in no month's folder
    FiledReceipts filed { LibraryStore(libraryFolder()) };

    QStringList lotus = filed.sameAs(incoming(u"Scan.PDF"_s, "%PDF lotus 1180"));
    lotus.sort();
    EXPECT_EQ(lotus,
        (QStringList { u"Receipts/2025-03/2025-03-12-lotus.pdf"_s, u"Receipts/2025-05/2025-05-01-lotus.pdf"_s }));
    EXPECT_EQ(filed.sameAs(incoming(u"cabs.pdf"_s, "%PDF cabs 00118")),
        QStringList { u"Receipts/2025-04/2025-04-02-cabs.pdf"_s });
    EXPECT_TRUE(filed.sameAs(incoming(u"new.pdf"_s, "%PDF taxi 00450")).isEmpty()); // the same size
    EXPECT_TRUE(filed.sameAs(incoming(u"other.jpg"_s, "a picture")).isEmpty());
    EXPECT_TRUE(filed.sameAs(scratch(u"in/missing.pdf"_s)).isEmpty());
    EXPECT_TRUE(filed.sameAs(scratch(u"in"_s)).isEmpty()) << "a folder is no file";
    EXPECT_EQ(filed.known(), 3);
}

// Files filed after the first question are known as they are filed; one gone since is no longer
// found; and a question can leave out the files it has already been asked about.
TEST_F(FiledReceiptsTest, WhatIsFiledLaterIsKnownAndWhatGoesIsNot)
{
    FiledReceipts filed { LibraryStore(libraryFolder()) };
    const QString taxi = incoming(u"taxi.png"_s, "taxi receipt");
    EXPECT_TRUE(filed.sameAs(taxi).isEmpty());
    const qsizetype before = filed.known();
    EXPECT_EQ(before, 0);

    file(u"Receipts/2025-06/2025-06-15-taxi.png"_s, "taxi receipt");
    filed.add(u"Receipts/2025-06/2025-06-15-taxi.png"_s);
    filed.add(u"Receipts/2025-06/2025-06-15-taxi.png"_s); // known once
    EXPECT_EQ(filed.known(), 1);
    EXPECT_EQ(filed.sameAs(taxi, before), QStringList { u"Receipts/2025-06/2025-06-15-taxi.png"_s });
    EXPECT_TRUE(filed.sameAs(taxi, filed.known()).isEmpty());

    QFile::remove(libraryFolder() + u"/Receipts/2025-06/2025-06-15-taxi.png"_s);
    EXPECT_TRUE(filed.sameAs(taxi).isEmpty());
}

namespace {

// Writes new bytes of the same size into a file and gives it back the modification time it had, as
// a program that edits a file in place and keeps its times does: only its change time tells.
void rewriteUnseen(const QString& path, const QByteArray& bytes)
{
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    ASSERT_EQ(qint64(before.st_size), bytes.size());
    writeBytes(path, bytes);
    const struct timespec times[2] = { { 0, UTIME_OMIT }, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

// A filed file once read is known by the digest read while its size and change time stay; one
// changed since in any way, also in place with its size and modification time kept, is read again.
TEST_F(FiledReceiptsTest, AFiledFileChangedInAnyWayIsReadAgain)
{
    const QString lotus = u"Receipts/2025-03/2025-03-12-lotus.pdf"_s;
    const QString cabs = u"Receipts/2025-04/2025-04-02-cabs.pdf"_s;
    file(lotus, "%PDF lotus 1180");
    file(cabs, "%PDF cabs 00118");
    FiledReceipts filed { LibraryStore(libraryFolder()) };
    EXPECT_EQ(filed.sameAs(incoming(u"a.pdf"_s, "%PDF lotus 1180")), QStringList { lotus });
    EXPECT_EQ(filed.sameAs(incoming(u"b.pdf"_s, "%PDF cabs 00118")), QStringList { cabs });

    rewriteUnseen(libraryFolder() + u'/' + cabs, "%PDF taxi 00450");
    EXPECT_TRUE(filed.sameAs(incoming(u"b.pdf"_s, "%PDF cabs 00118")).isEmpty());
    EXPECT_EQ(filed.sameAs(incoming(u"c.pdf"_s, "%PDF taxi 00450")), QStringList { cabs });

    file(cabs, "%PDF bus 000099"); // written again
    EXPECT_TRUE(filed.sameAs(incoming(u"c.pdf"_s, "%PDF taxi 00450")).isEmpty());
    EXPECT_EQ(filed.sameAs(incoming(u"d.pdf"_s, "%PDF bus 000099")), QStringList { cabs });
    EXPECT_EQ(filed.sameAs(incoming(u"a.pdf"_s, "%PDF lotus 1180")), QStringList { lotus });
}

// The digests read are kept beside the books for the next start, which reads none of the files
// they stand for while their size and change time stay; a file changed (in any way), gone or come
// since is read (or missed) as it is now.
TEST_F(FiledReceiptsTest, TheDigestsReadAreKeptForTheNextStart)
{
    const QString lotus = u"Receipts/2025-03/2025-03-12-lotus.pdf"_s;
    const QString cabs = u"Receipts/2025-04/2025-04-02-cabs.pdf"_s;
    const QString tea = u"Receipts/2025-04/2025-04-09-tea.pdf"_s;
    const QString taxi = u"Receipts/2025-05/2025-05-01-taxi.pdf"_s;
    file(lotus, "%PDF lotus 1180");
    file(cabs, "%PDF cabs 00118");
    file(tea, "%PDF tea 000040");
    {
        FiledReceipts filed { LibraryStore(libraryFolder()) };
        EXPECT_TRUE(filed.sameAs(incoming(u"new.pdf"_s, "%PDF a new one!")).isEmpty());
    }
    ASSERT_TRUE(QFile::exists(store().receiptDigestsFile()));
    // What is kept is taken without reading the file: a digest kept of other bytes of its size
    // stands for an unchanged file.
    QList<ReceiptDigestCache::Entry> kept
        = ReceiptDigestCache::read(store().receiptDigestsFile(), [](auto&) { return true; });
    ASSERT_EQ(kept.size(), 3);
    for (ReceiptDigestCache::Entry& entry : kept) {
        if (entry.storedPath == tea)
            entry.content.digest = QCryptographicHash::hash("%PDF tea 000041", QCryptographicHash::Blake2b_256);
    }
    ASSERT_TRUE(ReceiptDigestCache::write(store().receiptDigestsFile(), kept));
    EXPECT_EQ(FiledReceipts(LibraryStore(libraryFolder())).sameAs(incoming(u"t.pdf"_s, "%PDF tea 000041")),
        QStringList { tea });

    rewriteUnseen(libraryFolder() + u'/' + lotus, "%PDF other 1180");
    file(cabs, "%PDF cabs 99999");
    QFile::remove(libraryFolder() + u'/' + tea);
    file(taxi, "%PDF taxi 00450");
    FiledReceipts filed { LibraryStore(libraryFolder()) };
    EXPECT_TRUE(filed.sameAs(incoming(u"a.pdf"_s, "%PDF lotus 1180")).isEmpty());
    EXPECT_EQ(filed.sameAs(incoming(u"a2.pdf"_s, "%PDF other 1180")), QStringList { lotus });
    EXPECT_TRUE(filed.sameAs(incoming(u"b.pdf"_s, "%PDF cabs 00118")).isEmpty());
    EXPECT_EQ(filed.sameAs(incoming(u"c.pdf"_s, "%PDF cabs 99999")), QStringList { cabs });
    EXPECT_TRUE(filed.sameAs(incoming(u"d.pdf"_s, "%PDF tea 000040")).isEmpty());
    EXPECT_EQ(filed.sameAs(incoming(u"e.pdf"_s, "%PDF taxi 00450")), QStringList { taxi });
}

// A path filed again, once the file it named has gone (moved into "Removed"), is known by its new
// file, in the place it came to be known again.
TEST_F(FiledReceiptsTest, APathFiledAgainIsKnownByItsNewFile)
{
    const QString cabs = u"Receipts/2025-04/2025-04-02-cabs.pdf"_s;
    file(cabs, "%PDF cabs 00118");
    FiledReceipts filed { LibraryStore(libraryFolder()) };
    const QString old = incoming(u"old.pdf"_s, "%PDF cabs 00118");
    EXPECT_EQ(filed.sameAs(old), QStringList { cabs });

    QFile::remove(libraryFolder() + u'/' + cabs);
    const qsizetype before = filed.known();
    file(cabs, "%PDF cabs, again");
    filed.add(cabs);
    const QString again = incoming(u"again.pdf"_s, "%PDF cabs, again");
    EXPECT_EQ(filed.sameAs(again, before), QStringList { cabs });
    EXPECT_TRUE(filed.sameAs(old).isEmpty());
}

// The file of kept digests is the program's own and nothing more: whatever is wrong with it, no
// question fails or is answered from it, the files are read again, and a question that read them
// writes it whole.
TEST_F(FiledReceiptsTest, KeptDigestsThatCannotBeTrustedAreMadeAgain)
{
    const QString lotus = u"Receipts/2025-03/2025-03-12-lotus.pdf"_s;
    const QString cabs = u"Receipts/2025-04/2025-04-02-cabs.pdf"_s;
    file(lotus, "%PDF lotus 1180");
    file(cabs, "%PDF cabs 00118");
    const QString cache = store().receiptDigestsFile();
    const auto keep = [&] {
        QFile::remove(cache);
        FiledReceipts(LibraryStore(libraryFolder())).sameAs(incoming(u"new.pdf"_s, "%PDF a new one!"));
        return readBytes(cache);
    };
    const QByteArray sound = keep();
    const QByteArray cabsDigest = FileDigest::of(libraryFolder() + u'/' + cabs)->digest.toHex();
    ASSERT_TRUE(sound.contains(cabsDigest));
    QByteArray otherDigest = cabsDigest;
    otherDigest[0] = otherDigest[0] == 'a' ? 'b' : 'a';

    const struct {
        const char* name;
        std::function<void()> damage;
        bool writable = true;
    } cases[] = {
        { "a digit of a digest changed",
            [&] { writeBytes(cache, QByteArray(sound).replace(cabsDigest, otherDigest)); } },
        { "cut short", [&] { writeBytes(cache, sound.chopped(20)); } },
        { "its last line gone", [&] { writeBytes(cache, sound.left(sound.lastIndexOf("end "))); } },
        { "something after its end", [&] { writeBytes(cache, sound + "more\n"); } },
        { "another form", [&] { writeBytes(cache, QByteArray(sound).replace("digests 2", "digests 3")); } },
        { "the form before, whole, of modification times that could have been set back",
            [&] {
                QByteArray before
                    = QByteArray(sound).replace("digests 2", "digests 1").replace(cabsDigest, otherDigest);
                before.truncate(before.indexOf("end "));
                writeBytes(cache,
                    before + "end " + QCryptographicHash::hash(before, QCryptographicHash::Blake2b_256).toHex() + '\n');
            } },
        { "empty", [&] { writeBytes(cache, {}); } },
        { "noise", [&] { writeBytes(cache, QByteArray("\x00\xff\x10", 3).repeated(50'000)); } },
        { "a line too long",
            [&] { writeBytes(cache, QByteArray(sound).insert(sound.indexOf('\n') + 70, QByteArray(100'000, 'x'))); } },
        { "a link to a copy",
            [&] {
                writeBytes(scratch(u"copy.txt"_s), QByteArray(sound).replace(cabsDigest, otherDigest));
                QFile::remove(cache);
                QFile::link(scratch(u"copy.txt"_s), cache);
            } },
        { "a folder",
            [&] {
                QFile::remove(cache);
                QDir().mkpath(cache);
            },
            false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        keep();
        test.damage();
        FiledReceipts filed { LibraryStore(libraryFolder()) };
        EXPECT_EQ(filed.sameAs(incoming(u"a.pdf"_s, "%PDF cabs 00118")), QStringList { cabs });
        EXPECT_EQ(filed.sameAs(incoming(u"b.pdf"_s, "%PDF lotus 1180")), QStringList { lotus });
        if (test.writable) {
            EXPECT_FALSE(QFileInfo(cache).isSymLink());
            EXPECT_EQ(readBytes(cache), sound);
        }
        QDir(cache).removeRecursively();
        QFile::remove(cache);
    }
}

// Any stored path is kept as it was filed, whatever characters its name holds.
TEST(ReceiptDigestCache, KeepsEveryPathAsItWasFiled)
{
    QTemporaryDir scratch;
    const QString cache = scratch.path() + u"/receipt-digests.txt"_s;
    QList<ReceiptDigestCache::Entry> entries;
    const QString names[] = { u"plain.pdf"_s, u"a name with spaces %41.pdf"_s, u"line\nbreak.pdf"_s, u"कि café ✓.jpg"_s,
        u"100% sure.png"_s };
    qint64 size = 1;
    for (const QString& name : names) {
        const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Blake2b_256);
        entries.append({ u"Receipts/2025-06/"_s + name, { size, 1'790'000'000'000'000'000 + size, digest } });
        size *= 1000;
    }
    ASSERT_TRUE(ReceiptDigestCache::write(cache, entries));
    EXPECT_EQ(ReceiptDigestCache::read(cache, [](const auto&) { return true; }), entries);
    EXPECT_EQ(ReceiptDigestCache::read(cache, [](const auto& entry) { return entry.content.size == 1000; }),
        QList<ReceiptDigestCache::Entry> { entries.at(1) });
    EXPECT_FALSE(ReceiptDigestCache::write(scratch.path() + u"/no folder/receipt-digests.txt"_s, entries));
}

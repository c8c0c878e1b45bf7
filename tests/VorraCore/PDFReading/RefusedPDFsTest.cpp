#include "PDFReading/RefusedPDFs.h"
#include "VorraCore/Receipts/ReceiptTestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kForm = "Vorra refused PDFs 1\n";

QByteArray digestOf(qsizetype i)
{
    return RefusedPDFs::digest(QByteArray::number(i));
}

QByteArray line(const QByteArray& digest)
{
    return digest.toHex() + '\n';
}

// The file as it is written: the form, then the digests, oldest first.
QByteArray written(const QList<QByteArray>& digests)
{
    QByteArray bytes = kForm;
    for (const QByteArray& digest : digests)
        bytes += line(digest);
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The memory keeps every refusal it can still read: of a file damaged, written by hand, of another
// form or grown past the most kept, the well-formed digests of its newest lines, the newest kept; a
// line that is no digest, or a damaged tail of any length, is passed over, not taken for the end of
// the memory. The next refusal writes a sound file of what was kept and itself.
TEST(RefusedPDFs, AMemoryDamagedOrTooLongKeepsWhatItCanRead)
{
    const QByteArray refused = RefusedPDFs::digest("a refused PDF");
    QList<QByteArray> fiveThousand;
    for (qsizetype i = 0; i < 5'000; ++i)
        fiveThousand.append(digestOf(i));
    // Fifty megabytes of lines, ten thousand digests written over and over, the refusal last.
    QByteArray tenThousandLines;
    for (qsizetype i = 0; i < 10'000; ++i)
        tenThousandLines += line(digestOf(i));
    const QByteArray fiftyMegabytes = tenThousandLines.repeated(77);
    ASSERT_GT(fiftyMegabytes.size(), 50'000'000);
    QList<QByteArray> newestOfFifty;
    for (qsizetype i = 10'000 - RefusedPDFs::kMostKept + 1; i < 10'000; ++i)
        newestOfFifty.append(digestOf(i));

    const struct {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> kept; // what is read, oldest first
    } cases[] = {
        { "sound", written({ refused }), { refused } },
        { "its digest in capitals", kForm + refused.toHex().toUpper() + '\n', { refused } },
        { "lines ended by CR LF", kForm + refused.toHex() + "\r\n", { refused } },
        { "lines ended by CR alone", written({ digestOf(1), refused }).replace('\n', '\r'), { digestOf(1), refused } },
        { "empty", "", {} },
        { "another form", "Vorra refused PDFs 2\n" + line(refused), { refused } },
        { "no form", line(digestOf(1)) + line(refused), { digestOf(1), refused } },
        { "cut off inside its last line", written({ digestOf(1), refused }).chopped(9), { digestOf(1) } },
        { "a line that is no digest", kForm + line(digestOf(1)) + "not a digest\n" + line(refused),
            { digestOf(1), refused } },
        { "a digest a digit short", kForm + line(refused).sliced(1), {} },
        { "a digest written twice, the older let go", written({ refused, digestOf(1), refused }),
            { digestOf(1), refused } },
        { "noise", QByteArray("\x00\xff\x10\n", 4).repeated(100) + line(refused), { refused } },
        { "two mebibytes with no line feed after the refusal", written({ refused }) + QByteArray(2 << 20, 'x'),
            { refused } },
        { "two mebibytes of lines that are no digests after the refusal",
            written({ refused }) + QByteArray("no digest\n").repeated(210'000), { refused } },
        { "five thousand lines", written(fiveThousand + QList<QByteArray> { refused }),
            fiveThousand.sliced(5'000 - RefusedPDFs::kMostKept + 1) + QList<QByteArray> { refused } },
        { "fifty megabytes of lines", fiftyMegabytes + line(refused), newestOfFifty + QList<QByteArray> { refused } },
        { "fifty megabytes after the refusal", line(refused) + fiftyMegabytes,
            QList<QByteArray> { digestOf(10'000 - RefusedPDFs::kMostKept) } + newestOfFifty },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ReceiptFolder folder;
        const QString path = folder.write(u"refused-pdfs.txt"_s, test.bytes);
        RefusedPDFs memory(path);
        for (const QByteArray& kept : test.kept)
            EXPECT_TRUE(memory.contains(kept));
        EXPECT_EQ(memory.contains(refused), test.kept.contains(refused));
        const QByteArray another = RefusedPDFs::digest(test.name);
        memory.add(another);
        QList<QByteArray> expected = test.kept + QList<QByteArray> { another };
        expected = expected.sliced(std::max<qsizetype>(0, expected.size() - RefusedPDFs::kMostKept));
        EXPECT_EQ(contents(path), written(expected));
    }
}

// Whatever the link put where the memory belongs leads to (the books' own file, another memory, a
// place that is not there), it is not read as the memory and never written through: the next
// refusal puts a file of its own in the link's place and leaves what it led to as it was.
TEST(RefusedPDFs, ALinkInTheMemorysPlaceIsReplacedNeverWrittenThrough)
{
    const QByteArray refused = RefusedPDFs::digest("a refused PDF");
    const QByteArray books = "{\"business\":{\"name\":\"Lotus Paper Mart\"}," + QByteArray(20'000, ' ') + "}\n";
    const struct {
        const char* name;
        const char* target; // the file the link leads to, beside it
        QByteArray held; // what that file holds; nothing, when it is not there
    } cases[] = {
        { "the books' file", "vorra.json", books },
        { "another memory", "other-refused-pdfs.txt", written({ refused }) },
        { "a file that is not there", "unmounted/refused-pdfs.txt", {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ReceiptFolder folder;
        const QString target = folder.path(QString::fromLatin1(test.target));
        if (!test.held.isEmpty())
            folder.write(QString::fromLatin1(test.target), test.held);
        const QString path = folder.path(u"refused-pdfs.txt"_s);
        ASSERT_TRUE(QFile::link(target, path));

        RefusedPDFs memory(path);
        EXPECT_FALSE(memory.contains(refused));
        const QByteArray another = RefusedPDFs::digest(test.name);
        memory.add(another);
        EXPECT_EQ(contents(target), test.held);
        EXPECT_EQ(QFileInfo::exists(target), !test.held.isEmpty());
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(contents(path), written({ another }));
        EXPECT_EQ(QDir(folder.path({})).entryList(QDir::Files | QDir::Hidden).filter(u".saving-"_s), QStringList());
    }
}

// Asking whether a file was refused only reads: a refusal that could not be written waits for the
// next refusal, or for the books to ask for it to be written, once its folder is there. Forgetting
// leaves the refusal out of the file, and one that was never remembered writes nothing.
TEST(RefusedPDFs, AQuestionOnlyReadsAndAChangeWritesTheWholeMemory)
{
    ReceiptFolder folder;
    const QString path = folder.path(u"books/refused-pdfs.txt"_s);
    const QByteArray first = digestOf(1);
    const QByteArray second = digestOf(2);
    RefusedPDFs memory(path);
    memory.add(first);
    ASSERT_TRUE(QDir().mkpath(folder.path(u"books"_s)));
    EXPECT_TRUE(memory.contains(first));
    EXPECT_FALSE(memory.contains(second));
    EXPECT_FALSE(QFileInfo::exists(path)) << "a question wrote the memory";
    memory.writePending();
    EXPECT_EQ(contents(path), written({ first }));

    memory.add(second);
    EXPECT_EQ(contents(path), written({ first, second }));
    memory.forget(first);
    EXPECT_FALSE(memory.contains(first));
    EXPECT_EQ(contents(path), written({ second }));
    EXPECT_FALSE(RefusedPDFs(path).contains(first));
    ASSERT_TRUE(QFile::remove(path));
    memory.forget(first);
    memory.writePending();
    EXPECT_FALSE(QFileInfo::exists(path)) << "forgetting what was not remembered wrote the memory";

    // Where the memory cannot be written at all (a folder in its place), it is kept while the
    // program runs.
    QDir(folder.path({})).mkdir(u"refused-pdfs.txt"_s);
    RefusedPDFs unwritable(folder.path(u"refused-pdfs.txt"_s));
    unwritable.add(first);
    EXPECT_TRUE(unwritable.contains(first));

    // The most kept, and one more: the oldest goes.
    QList<QByteArray> full;
    for (qsizetype i = 0; i < RefusedPDFs::kMostKept; ++i)
        full.append(digestOf(i + 10));
    const QString fullPath = folder.write(u"full.txt"_s, written(full));
    RefusedPDFs(fullPath).add(first);
    RefusedPDFs reread(fullPath);
    EXPECT_FALSE(reread.contains(full.first()));
    EXPECT_TRUE(reread.contains(full[1]));
    EXPECT_TRUE(reread.contains(first));
}

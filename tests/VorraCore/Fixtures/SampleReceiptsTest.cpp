/*
 * Checks that attaching the sample receipts to a demo library files one picture on the first
 * expense of each of two vendors and leaves no temporary files behind. Each test builds its own
 * library and a store on a scratch folder, then compares the expenses and the temporary folder
 * after the call. Filing a second time has to replace the picture, a missing vendor has to be
 * passed over, and a store that cannot be written has to leave the library as it was.
 */
#include "Fixtures/SampleReceipts.h"
#include "Fixtures/SampleBooks.h"
#include "LibraryStore/LibraryStore.h"
#include "PDFCanvas/ImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const Day kReceivedOn(2026, 10, 20);

// A library folder and a system temporary folder of the test's own, so that what is left in the
// temporary folder can be seen.
class SampleReceipts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_TRUE(QDir().mkpath(temporary()));
        // The folder has to exist before TMPDIR names it, and the old value is read first because
        // TearDown puts it back for tests that run later in the same process.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTemp); }

    QString temporary() const { return m_scratch.filePath(u"tmp"_s); }
    QStringList leftInTemporary() const
    {
        // Hidden entries count too, so a leftover whose name starts with a dot also fails the
        // tests. Without the dot and dot-dot filter the list would never be empty.
        return QDir(temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    LibraryStore store() const { return LibraryStore(m_scratch.filePath(u"Sample books"_s)); }

    static qsizetype indexOf(const Library& library, QStringView vendor)
    {
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            if (library.expenses[i].vendor == vendor)
                return i;
        }
        // Not a valid position, so a caller has to be sure of a match before it indexes with the
        // result.
        return -1;
    }

private:
    QTemporaryDir m_scratch;
    QByteArray m_oldTemp;
};

TEST_F(SampleReceipts, FilesBothPicturesOnTheirExpenses)
{
    Library library = Fixtures::demoLibrary(kReceivedOn);
    const LibraryStore books = store();
    books.prepare();
    Fixtures::attachSampleReceipts(library, books);

    const struct {
        QStringView vendor;
        const char* month;
    } cases[] = { { Fixtures::cafeVendor, "2026-10" }, { Fixtures::hardwareVendor, "2026-10" } };
    for (const auto& c : cases) {
        const qsizetype at = indexOf(library, c.vendor);
        ASSERT_GE(at, 0);
        const Expense& e = library.expenses[at];
        ASSERT_EQ(e.attachments.size(), 1);
        const Attachment& a = e.attachments[0];
        EXPECT_TRUE(a.path.startsWith(u"Receipts/"_s + QLatin1StringView(c.month) + u'/')) << a.path.toStdString();
        EXPECT_TRUE(a.path.endsWith(u".png"_s));
        const std::optional<QString> file = books.url(a);
        ASSERT_TRUE(file.has_value());
        const std::optional<QImage> picture = ImageFile::load(*file);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width(), 900);
    }
    int attached = 0;
    for (const Expense& e : library.expenses)
        attached += e.attachments.size();
    // The sum runs over the whole library, so 2 also shows that no expense other than the two
    // checked above received a picture.
    EXPECT_EQ(attached, 2);
    EXPECT_TRUE(leftInTemporary().isEmpty()) << leftInTemporary().join(u", "_s).toStdString();

    // Filing again replaces the attachment with the newest one.
    const QString first = library.expenses[indexOf(library, Fixtures::cafeVendor)].attachments[0].path;
    Fixtures::attachSampleReceipts(library, books);
    const Expense& cafe = library.expenses[indexOf(library, Fixtures::cafeVendor)];
    ASSERT_EQ(cafe.attachments.size(), 1);
    EXPECT_NE(cafe.attachments[0].path, first);
    EXPECT_TRUE(leftInTemporary().isEmpty());
}

TEST_F(SampleReceipts, OnlyTheFirstExpenseOfAVendorAndOnlyVendorsPresent)
{
    Library library = Fixtures::demoLibrary(kReceivedOn);
    library.expenses.removeAt(indexOf(library, Fixtures::hardwareVendor));
    Expense twin = library.expenses[indexOf(library, Fixtures::cafeVendor)];
    // The twin goes to the end of the list with an id of its own, so indexOf still finds the
    // original and last() is the twin.
    twin.id = QUuid::createUuid();
    library.expenses.append(twin);
    const LibraryStore books = store();
    books.prepare();
    Fixtures::attachSampleReceipts(library, books);

    int attached = 0;
    for (const Expense& e : library.expenses)
        attached += e.attachments.size();
    EXPECT_EQ(attached, 1);
    EXPECT_EQ(library.expenses[indexOf(library, Fixtures::cafeVendor)].attachments.size(), 1);
    EXPECT_TRUE(library.expenses.last().attachments.isEmpty());
}

TEST_F(SampleReceipts, AFolderThatCannotTakeReceiptsLeavesThemOut)
{
    Library library = Fixtures::demoLibrary(kReceivedOn);
    const Library before = library;
    // The library folder is a file: nothing can be filed in it.
    const QString blocked = temporary() + u"/../blocked"_s;
    // The path resolves to a sibling of the temporary folder, so this file does not show up in
    // leftInTemporary() at the end.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Fixtures::attachSampleReceipts(library, LibraryStore(blocked));
    EXPECT_EQ(library, before);
    EXPECT_TRUE(leftInTemporary().isEmpty());
}

} // namespace

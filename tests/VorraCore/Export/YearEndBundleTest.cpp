/*
 * Exports whole year-end bundles into a temporary folder and compares what lands on disk with what
 * the returned result reports. A test puts the receipt files it needs into the store's folder,
 * runs the exporter over a library held in memory, then reads back the tables, README, PDFs,
 * receipt copies or archive. The fixture gives each test a fresh root with the store and the
 * exports side by side under it, so no state passes between tests. Within a test the order of
 * calls matters, because a second bundle of the same books gets a numbered name.
 */
#include "ExportTestSupport.h"

#include "Export/Exporter.h"
#include "Export/YearEndBundle.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;
using ExportTest::kFY;

namespace {

// A file that cannot be opened reads as an empty array, so a missing copy shows up as a failed
// comparison with the expected bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Drops the last path segment and makes the folders before it, for example ".../Receipts" for
    // ".../Receipts/a.pdf". QFile creates no folders, so without this the open below would fail.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    // The fatal assertion leaves just this helper, which has to return void for it; the calling
    // test runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// Hidden entries and folders are listed beside the files, so a leftover of either sort breaks an
// exact comparison. The order is by name, not by time of writing, and a folder that does not exist
// gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The entry names of a zip archive, in archive order.
QStringList zipEntries(const QString& path)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QStringList names;
    // The archive owns the name that libzip returns, so each one is copied into a QString before
    // zip_close frees it.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS)));
    zip_close(zip);
    return names;
}

// The order matters: result.files is compared with this list as it stands. The tax table is last,
// so a test for another tax regime can swap it through last().
const QStringList kTables = { u"Invoices.csv"_s, u"Invoice lines.csv"_s, u"Payments received.csv"_s, u"Expenses.csv"_s,
    u"Clients.csv"_s, u"Profit and loss.csv"_s, u"GST summary.csv"_s };

// GoogleTest constructs a new fixture for each test, and QTemporaryDir deletes its folder when it
// is destroyed. Library and Exports are siblings under that folder, so a file placed beside them
// lies outside the store.
class YearEndBundle : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so nothing is written without a
    // valid scratch folder.
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }
    QString path(const QString& name) const { return m_scratch.path() + u'/' + name; }
    LibraryStore store() const { return LibraryStore(path(u"Library"_s)); }
    QString into() const { return path(u"Exports"_s); }
    // Fixes the year to kFY and the income basis to accrual. A test that needs another year or
    // basis has to call the exporter itself.
    Exporter::BundleResult bundle(
        const Library& library, bool zip = false, const Exporter::BundleProgress& progress = {}) const
    {
        return Exporter::yearEndBundle(
            library, store(), kFY, IncomeBasis::accrual, into(), zip, std::nullopt, progress);
    }

private:
    QTemporaryDir m_scratch;
};

} // namespace

TEST_F(YearEndBundle, WritesTablesPDFsReceiptsAndTheSummary)
{
    // One of the paper expense's two receipt files is on disk; the photo is missing.
    writeBytes(store().folder() + u"/Receipts/2025-04/2025-04-20-paper-co.pdf"_s, "%PDF receipt");
    const Library library = ExportTest::books();
    const Exporter::BundleResult result = bundle(library);

    // The folder name is made of the year and the business name turned into a slug: "Copper Kettle
    // Traders" becomes "copper-kettle-traders".
    const QString folder = into() + u"/Vorra 2025-26 copper-kettle-traders"_s;
    EXPECT_EQ(result.folder, folder);
    EXPECT_FALSE(result.zip);
    // The result lists the tables and the README in the order of kTables. PDFs and receipts are
    // counted in fields of their own, while the folder listing below shows everything sorted by
    // name.
    EXPECT_EQ(result.files, kTables + QStringList { u"README.txt"_s });
    EXPECT_EQ(entries(folder),
        QStringList({ u"Clients.csv"_s, u"Expenses.csv"_s, u"GST summary.csv"_s, u"Invoice lines.csv"_s, u"Invoices"_s,
            u"Invoices.csv"_s, u"Payments received.csv"_s, u"Profit and loss.csv"_s, u"README.txt"_s, u"Receipts"_s }));

    EXPECT_EQ(result.receipts, 1);
    // A receipt whose file is not on disk is reported under its original name, and the export
    // still goes through.
    EXPECT_EQ(result.missingReceipts, QStringList { u"photo.JPG"_s });
    EXPECT_EQ(entries(folder + u"/Receipts"_s), QStringList { u"2025-04-20 paper-co 1234.50.pdf"_s });
    EXPECT_EQ(readBytes(folder + u"/Receipts/2025-04-20 paper-co 1234.50.pdf"_s), QByteArray("%PDF receipt"));

    // Void documents get a PDF; drafts, estimates and last year's invoice do not.
    EXPECT_EQ(result.invoicePDFs, 4);
    // A name is made of the kind, the number and the client's slug. The list is sorted character
    // by character, so INV-10 comes before INV-2.
    EXPECT_EQ(entries(folder + u"/Invoices"_s),
        QStringList({ u"Creditnote CN-1 nandi-foods.pdf"_s, u"Invoice INV-10 receipt.pdf"_s,
            u"Invoice INV-2 nandi-foods.pdf"_s, u"Invoice INV-3 nandi-foods.pdf"_s }));
    EXPECT_TRUE(readBytes(folder + u"/Invoices/Invoice INV-2 nandi-foods.pdf"_s).startsWith("%PDF"));

    // Each table is the byte-order mark and the table's text; the expenses table names the copy.
    const Period year = Period::fy(kFY);
    // Maps an expense's id to the names its receipts were copied under. Handing the same map to
    // expensesCSV gives the text the bundle should have written; without it the table would show
    // the original names.
    Exporter::ReceiptNames copied { { ExportTest::id(201), { u"2025-04-20 paper-co 1234.50.pdf"_s } } };
    EXPECT_EQ(readBytes(folder + u"/Expenses.csv"_s),
        "\xEF\xBB\xBF" + Exporter::expensesCSV(library, year, copied).text().toUtf8());
    EXPECT_EQ(
        readBytes(folder + u"/GST summary.csv"_s), "\xEF\xBB\xBF" + Exporter::taxCSV(library, year).text().toUtf8());

    // The whole text is compared, so wording, blank lines and singular or plural forms count ("4
    // PDFs" but "1 file"). Profit is income less expenses: 8,184.88 - 2,831.19 = 5,353.69. The
    // README does not list itself, and no newline follows its last line.
    const QString readme = u"Copper Kettle Traders \u2014 books for 2025-26 (1 Apr 2025 \u2013 31 Mar 2026)\n"
                           "Prepared by Vorra on 15 Jun 2025. Amounts in INR unless a column says otherwise.\n"
                           "\n"
                           "Income (by invoice date): \u20B98,184.88\n"
                           "Expenses: \u20B92,831.19\n"
                           "Profit: \u20B95,353.69\n"
                           "Outstanding from clients today: \u20B93,664.88\n"
                           "\n"
                           "Invoices and credit notes: 4 PDFs in Invoices/\n"
                           "Receipts: 1 file in Receipts/ (named date, vendor, amount)\n"
                           "Missing receipt files: photo.JPG\n"
                           "\n"
                           "Files\n"
                           "  \u00B7 Invoices.csv\n"
                           "  \u00B7 Invoice lines.csv\n"
                           "  \u00B7 Payments received.csv\n"
                           "  \u00B7 Expenses.csv\n"
                           "  \u00B7 Clients.csv\n"
                           "  \u00B7 Profit and loss.csv\n"
                           "  \u00B7 GST summary.csv\n"
                           "\n"
                           "Tax figures are a summary to help your accountant. Check them before filing."_s;
    EXPECT_EQ(QString::fromUtf8(readBytes(folder + u"/README.txt"_s)), readme);
}

TEST_F(YearEndBundle, EmptyBooksStillGiveEveryFileAndOutsideIndiaATaxSummary)
{
    Library library;
    // The regime decides the name of the last table: "Tax summary.csv" here in place of "GST
    // summary.csv".
    library.business.regime = TaxRegime::simple;
    const Exporter::BundleResult result = bundle(library);
    // With no business name set, the folder name ends in the word "books".
    EXPECT_EQ(result.folder, into() + u"/Vorra 2025-26 books"_s);
    QStringList files = kTables;
    files.last() = u"Tax summary.csv"_s;
    EXPECT_EQ(result.files, files + QStringList { u"README.txt"_s });
    EXPECT_EQ(result.invoicePDFs, 0);
    EXPECT_EQ(result.receipts, 0);
    EXPECT_TRUE(entries(result.folder + u"/Receipts"_s).isEmpty());
    EXPECT_TRUE(entries(result.folder + u"/Invoices"_s).isEmpty());
    EXPECT_FALSE(QString::fromUtf8(readBytes(result.folder + u"/README.txt"_s)).contains(u"Missing"_s));

    library.business.name = u"&&&"_s; // nothing left of it: the slug's own word
    // A name that is set but leaves nothing for the slug ends in "receipt", not "books". The
    // folder differs from the first one, so no number is added.
    EXPECT_EQ(bundle(library).folder, into() + u"/Vorra 2025-26 receipt"_s);
}

TEST_F(YearEndBundle, ReceiptCopiesAreNamedByDateVendorAndAmountWithoutClashes)
{
    Library library;
    // All expenses share date, vendor and amount, so their copies compete for the same base name,
    // "2024-05-03 paper-co 1234.50"; 123450 minor units are 1234.50.
    const auto addExpense = [&library](int number, QList<Attachment> files) {
        Expense expense({ 2024, 5, 3 });
        expense.id = ExportTest::id(number);
        expense.vendor = u"Paper & Co."_s;
        expense.amount = 123450;
        expense.attachments = std::move(files);
        library.expenses.append(expense);
    };
    const QString receipts = store().folder() + u"/Receipts/"_s;
    // Each file holds its own name as content, so reading a copy tells which original it came
    // from.
    for (const QString& name : { u"a.pdf"_s, u"b.jpeg"_s, u"c.pdf"_s, u"noext"_s, u"d.PDF"_s })
        writeBytes(receipts + name, name.toUtf8());
    // The target lies beside the store's folder, and the link to it lies inside Receipts. The
    // attachment's path looks proper; it is the file behind it that is outside.
    writeBytes(path(u"secret.pdf"_s), "outside");
    ASSERT_TRUE(QFile::link(path(u"secret.pdf"_s), receipts + u"link.pdf"_s));
    QDir().mkpath(receipts + u"folder.pdf"_s);
    // The library file and a backup really exist here, so their refusal below cannot be put down
    // to a missing file.
    writeBytes(store().fileURL(), "{}");
    writeBytes(store().backupsFolder() + u"/vorra-2025-01-01.json"_s, "{}");
    // A relative link target is resolved from the folder that holds the link, so this one leads
    // out of Receipts to the library file one level up.
    ASSERT_TRUE(QFile::link(u"../vorra.json"_s, receipts + u"books.pdf"_s));

    addExpense(1, { Attachment(u"Receipts/a.pdf"_s, u"a.pdf"_s), Attachment(u"Receipts/b.jpeg"_s, u"b.jpeg"_s) });
    addExpense(2, { Attachment(u"Receipts/c.pdf"_s, u"c.pdf"_s) });
    addExpense(3, { Attachment(u"Receipts/noext"_s, u"noext"_s) });
    addExpense(4, { Attachment(u"Receipts/d.PDF"_s, u"d.PDF"_s) });
    // Paths that lead out of the receipts folder, or to no file, are reported and never copied:
    // neither the library file nor a backup is ever a receipt.
    addExpense(5,
        { Attachment(u"../secret.pdf"_s, u"up.pdf"_s), Attachment(u"/etc/hostname"_s, u"abs.pdf"_s),
            Attachment(u"Receipts/link.pdf"_s, u"link.pdf"_s), Attachment(u"Receipts/gone.pdf"_s, u"gone.pdf"_s),
            Attachment(u"Receipts/folder.pdf"_s, u"folder.pdf"_s), Attachment(u"vorra.json"_s, u"books.json"_s),
            Attachment(u"Backups/vorra-2025-01-01.json"_s, u"backup.json"_s),
            Attachment(u"Receipts/books.pdf"_s, u"books.pdf"_s) });

    // Called directly because the expenses are dated 3 May 2024, outside the year that bundle()
    // uses.
    const Exporter::BundleResult result
        = Exporter::yearEndBundle(library, store(), { 2024, 4 }, IncomeBasis::cash, into(), false, std::nullopt);
    const QString copies = result.folder + u"/Receipts/"_s;
    EXPECT_EQ(result.receipts, 5);
    // Missing receipts keep the order of the attachments and carry their original names, not their
    // paths.
    EXPECT_EQ(result.missingReceipts,
        QStringList({ u"up.pdf"_s, u"abs.pdf"_s, u"link.pdf"_s, u"gone.pdf"_s, u"folder.pdf"_s, u"books.json"_s,
            u"backup.json"_s, u"books.pdf"_s }));
    EXPECT_EQ(readBytes(copies + u"2024-05-03 paper-co 1234.50.pdf"_s), QByteArray("a.pdf"));
    // The "(2)" is the file's place within its own expense, while a bare 2 or 3 settles a clash
    // between expenses. So c.pdf, the sole file of expense 2, becomes "... 2.pdf".
    EXPECT_EQ(readBytes(copies + u"2024-05-03 paper-co 1234.50 (2).jpeg"_s), QByteArray("b.jpeg"));
    EXPECT_EQ(readBytes(copies + u"2024-05-03 paper-co 1234.50 2.pdf"_s), QByteArray("c.pdf"));
    // A file without an extension is copied as ".dat", which clashes with none of the others and
    // needs no number.
    EXPECT_EQ(readBytes(copies + u"2024-05-03 paper-co 1234.50.dat"_s), QByteArray("noext"));
    // Names that differ only in letter case would overwrite each other once unpacked elsewhere.
    EXPECT_EQ(readBytes(copies + u"2024-05-03 paper-co 1234.50 3.PDF"_s), QByteArray("d.PDF"));
    EXPECT_EQ(entries(copies).size(), 5);

    // The last expense had nothing copied: no entry, so it lists its attachments' original names.
    const QList<QStringList> rows = CSV::parse(QString::fromUtf8(readBytes(result.folder + u"/Expenses.csv"_s)));
    // One header row and five expenses, so rows[n] is the expense added as number n.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[5].last(), u"up.pdf; abs.pdf; link.pdf; gone.pdf; folder.pdf; books.json; backup.json; books.pdf"_s);
    EXPECT_EQ(rows[1].last(), u"2024-05-03 paper-co 1234.50.pdf; 2024-05-03 paper-co 1234.50 (2).jpeg"_s);
}

TEST_F(YearEndBundle, DocumentsWhoseFileNamesCoincideEachKeepTheirPDF)
{
    Library library = ExportTest::books();
    // The slash cannot stand in a file name and becomes a hyphen, so "INV/1" and "INV-1" lead to
    // the same name for the same client. The second PDF gets a 2 instead of replacing the first.
    library.documents[0].number = u"INV/1"_s;
    library.documents[2].state = DocState::issued;
    library.documents[2].number = u"INV-1"_s;
    const Exporter::BundleResult result = bundle(library);
    EXPECT_EQ(result.invoicePDFs, 4);
    const QStringList pdfs = entries(result.folder + u"/Invoices"_s);
    EXPECT_EQ(pdfs.size(), 4);
    EXPECT_TRUE(pdfs.contains(u"Invoice INV-1 nandi-foods.pdf"_s));
    EXPECT_TRUE(pdfs.contains(u"Invoice INV-1 nandi-foods 2.pdf"_s));
}

TEST_F(YearEndBundle, ASecondBundleOfTheYearGetsItsOwnFolderAndArchive)
{
    const Library library = ExportTest::books();
    QList<std::pair<qint64, qint64>> steps;
    const Exporter::BundleResult first = bundle(library, true, [&steps](qint64 done, qint64 total) {
        steps.append({ done, total });
    });
    // Has to run after the first bundle: the 2 in its folder and archive names comes from the
    // first one's being there.
    const Exporter::BundleResult second = bundle(library, true);
    EXPECT_EQ(second.folder, into() + u"/Vorra 2025-26 copper-kettle-traders 2"_s);
    ASSERT_TRUE(first.zip);
    ASSERT_TRUE(second.zip);
    EXPECT_EQ(*second.zip, into() + u"/Vorra 2025-26 copper-kettle-traders 2.zip"_s);

    // The archive holds the folder itself with everything in it.
    const QStringList names = zipEntries(*first.zip);
    const QString top = u"Vorra 2025-26 copper-kettle-traders/"_s;
    EXPECT_EQ(names.first(), top);
    for (const QString& name : kTables
            + QStringList {
                u"README.txt"_s, u"Invoices/"_s, u"Receipts/"_s, u"Invoices/Invoice INV-2 nandi-foods.pdf"_s })
        EXPECT_TRUE(names.contains(top + name)) << qPrintable(name);
    // One entry for the top folder, seven tables, the README, two subfolders and four PDFs make
    // 15. No receipt file was put in the store, so Receipts/ is an entry with nothing in it.
    EXPECT_EQ(names.size(), 1 + 7 + 1 + 2 + 4);

    // Progress only goes forward, to the end, against one total.
    ASSERT_FALSE(steps.isEmpty());
    // Equal neighbours are allowed, so a step may report the same amount done twice; a fall or a
    // changed total fails.
    for (qsizetype i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].first, steps[i - 1].first);
        EXPECT_EQ(steps[i].second, steps[0].second);
    }
    EXPECT_EQ(steps.last().first, steps.last().second);
}

TEST_F(YearEndBundle, AnArchiveThatCannotBeMadeIsNoErrorAndWithoutZipAnOldOneStays)
{
    const Library library = ExportTest::books();
    const QString blocked = into() + u"/Vorra 2025-26 copper-kettle-traders.zip"_s;
    // A non-empty folder holds the archive's name, so the archive cannot take its place. The
    // bundle must still deliver its seven tables and README, leave zip unset and keep that
    // folder's contents.
    writeBytes(blocked + u"/keep.txt"_s, "a folder where the archive would go");
    const Exporter::BundleResult result = bundle(library, true);
    EXPECT_FALSE(result.zip);
    EXPECT_EQ(result.files.size(), 8);
    EXPECT_EQ(readBytes(blocked + u"/keep.txt"_s), QByteArray("a folder where the archive would go"));

    // The first bundle took the plain name, so this is the archive name a second one would have.
    // With no zip asked for, the file there must stay untouched.
    const QString old = into() + u"/Vorra 2025-26 copper-kettle-traders 2.zip"_s;
    writeBytes(old, "old archive");
    EXPECT_FALSE(bundle(library, false).zip);
    EXPECT_EQ(readBytes(old), QByteArray("old archive"));
}

TEST_F(YearEndBundle, AFolderThatCannotBeMadeThrowsTheFileError)
{
    // A plain file at the path of the exports folder stops the folder from being made. Unlike a
    // failed archive, this leaves no bundle to return, so the error reaches the caller.
    writeBytes(into(), "a file where the folder should be");
    EXPECT_THROW(bundle(ExportTest::books()), FileError);
}

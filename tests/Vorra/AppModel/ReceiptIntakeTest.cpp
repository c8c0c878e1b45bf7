/*
 * Runs ReceiptIntake against a whole model: files are dropped, read, filed into the receipts
 * folder and turned into expenses, and later read again or removed. A run hands back a future, and
 * the tests wait on it before looking at the books, the files on disk, the toast and the count of
 * files being scanned. The model is shared by all rows of a table, so many of them clear the
 * expenses first, also because a file still held by an expense is not filed again. Amounts are in
 * hundredths of a rupee unless an expense is in another currency.
 */
#include "AppModel/ReceiptIntake.h"
#include "AppModel/ExpenseActions.h"
#include "IntakeTestSupport.h"

#include "VorraCore/PDFReading/PDFBombs.h"
#include "VorraCore/Receipts/ReceiptPictures.h"
#include "support/Patience.h"

#include <QDirIterator>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using ReceiptPictures::Row;

namespace {
// A filed path is built from the month as folder, then the full date and the vendor's name in
// lower case with hyphens.
const QString kLotusFiled = u"Receipts/2025-03/2025-03-12-lotus-paper-mart.pdf"_s;

// Has a total but no date, tax or GSTIN, for the cases about what happens to fields a receipt does
// not give.
QList<Row> cityCabs()
{
    return { { u"CITY CABS"_s, {}, true }, { u"Total"_s, u"Rs. 1,180.00"_s, true } };
}

// Has a date and a tax but no GSTIN. The notebook's 1,134.00 and the tax of 100.00 add up to the
// total, and 12/03/2025 is read with the day first, as 12 March.
QList<Row> sakura()
{
    return { { u"SAKURA STATIONERY"_s, {}, true }, { u"Date: 12/03/2025"_s, {} }, { u"Notebook"_s, u"1,134.00"_s },
        { u"Tax"_s, u"100.00"_s }, { u"Total"_s, u"1,234.00"_s, true } };
}

QString mail(const char* name)
{
    return QStringLiteral(VORRA_TEST_DATA) + u"/mail/"_s + QString::fromLatin1(name);
}

} // namespace

TEST_F(IntakeTest, AReceiptBecomesAFiledExpense)
{
    ToastLog toasts(m_model->toast());
    const QFuture<void> done
        = ReceiptIntake::addReceipts(*m_model, { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) });
    // These three hold as soon as the call returns, before any reading is waited for: the file is
    // counted, the Expenses screen is shown, and nothing is selected until there is an expense to
    // select.
    EXPECT_EQ(m_model->screenState().scanning(), 1);
    EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    EXPECT_FALSE(m_model->selection().selectedExpense());
    ASSERT_TRUE(finishes(done));
    EXPECT_EQ(m_model->screenState().scanning(), 0);

    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    const Expense expense = m_model->books().lib().expenses.first();
    EXPECT_EQ(expense.vendor, u"Lotus Paper Mart"_s);
    EXPECT_EQ(expense.date, Day(2025, 3, 12));
    EXPECT_EQ(expense.amount, 118000);
    EXPECT_EQ(expense.tax, 18000);
    EXPECT_EQ(expense.taxSplit, (TaxSplit { 9000, 9000, 0, 0 }));
    EXPECT_EQ(expense.vendorTaxID, ReceiptPictures::shopGSTIN());
    EXPECT_EQ(expense.method, PaymentMethod::upi);
    EXPECT_EQ(categoryName(m_model->books().lib(), expense), u"Other"_s);
    EXPECT_TRUE(expense.ocrText && expense.ocrText->contains(u"LOTUS PAPER MART"_s));
    ASSERT_EQ(expense.attachments.size(), 1);
    // The folder follows the date on the receipt, March, and not today's date, which is in June in
    // these tests.
    EXPECT_EQ(expense.attachments.first().path, kLotusFiled);
    EXPECT_EQ(expense.attachments.first().originalName, u"Lotus.pdf"_s);
    EXPECT_TRUE(QFile::exists(filed(expense.attachments.first())));
    EXPECT_EQ(m_model->selection().selectedExpense(), expense.id);
    EXPECT_EQ(toasts.texts(), QStringList { u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s });
    EXPECT_EQ(m_model->toast().current()->symbol, u"doc.text.viewfinder"_s);

    // Saving waits for a delay after a change, so the delay has to pass before the library on disk
    // is looked at.
    advance(AppModel::kSaveDelayMs);
    EXPECT_EQ(libraryOnDisk()->expenses.size(), 1);
}

TEST_F(IntakeTest, OnlyReceiptFilesAreTakenAndEachRunClosesWithOneToast)
{
    // Opening a pipe for reading waits until something writes to it, so taking this one for a
    // receipt by its name would hang the run. The folder beside it checks the same thing for
    // directories.
    const QString fifo = tempPath(u"drops/pipe.pdf"_s);
    QDir().mkpath(tempPath(u"drops/folder.pdf"_s));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The suffixes here and on the photo are in capitals, and both files still have to be taken as
    // receipts.
    const QString scan = drop(u"Scan.PDF"_s, ReceiptPictures::shortReceipt());
    // A receipt by its name but not by its content: it counts among those filed and is then
    // mentioned again as unreadable.
    const QString photo = dropBytes(u"photo.HEIC"_s, "not a picture");
    const QString notes = dropBytes(u"notes.txt"_s, "LOTUS PAPER MART\nTotal 5.00\n");
    const QString statement = dropBytes(u"statement.csv"_s, "Date,Amount\n");
    const QString json = dropBytes(u"q.json"_s, "{}");

    const struct {
        const char* name;
        QStringList files;
        QStringList toasts;
        qsizetype expenses;
    } cases[] = {
        { "receipts and a text file", { scan, photo, notes },
            { u"Filed 2 receipts · 1 not an image or PDF Vorra can read. Skipped 1 file that isn’t a receipt"_s }, 2 },
        { "a pipe and a folder named like receipts", { fifo, tempPath(u"drops/folder.pdf"_s), photo },
            { u"Filed 1 receipt · 1 not an image or PDF Vorra can read. Skipped 2 files that aren’t receipts"_s }, 1 },
        { "a statement only", { statement }, { u"Skipped statement.csv — not a receipt"_s }, 0 },
        { "a JSON file and a statement", { json, statement }, { u"Skipped 2 files that aren’t receipts"_s }, 0 },
        { "a JSON file", { json }, { u"Skipped q.json — not a receipt"_s }, 0 },
        { "nothing", {}, {}, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Empties the books so that the number of expenses is this row's own and the files used by
        // the row before are filed again.
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        // Starting from Bank with nothing selected shows whether a run moved the user; one that
        // files nothing has to leave both alone.
        m_model->screenState().setScreen(Screen::bank);
        m_model->selection().setSelectedExpense(std::nullopt);
        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, row.files)));
        EXPECT_EQ(toasts.texts(), row.toasts);
        EXPECT_EQ(m_model->books().lib().expenses.size(), row.expenses);
        EXPECT_EQ(m_model->screenState().screen(), row.expenses > 0 ? Screen::expenses : Screen::bank);
        EXPECT_EQ(m_model->selection().selectedExpense().has_value(), row.expenses > 0);
        if (row.expenses > 0) {
            // After several files the selection ends on the expense added last.
            EXPECT_EQ(m_model->selection().selectedExpense(), m_model->books().lib().expenses.last().id);
        }
        EXPECT_EQ(m_model->screenState().scanning(), 0);
    }

    // The unreadable photo: today, no vendor, nothing read, and the file filed for the user to complete.
    const Expense unread = m_model->books().lib().expenses.size() ? m_model->books().lib().expenses.first() : Expense();
    EXPECT_TRUE(unread.vendor.isEmpty() && unread.amount == 0 && unread.tax == 0);
}

TEST_F(IntakeTest, AnUnreadableFileIsStillFiled)
{
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { dropBytes(u"Bad.pdf"_s, "%PDF-1.4 broken") })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    const Expense expense = m_model->books().lib().expenses.first();
    // No date could be read, so today's is used, and the filed path below takes its month from it
    // too.
    EXPECT_EQ(expense.date, Day(2025, 6, 15));
    EXPECT_TRUE(expense.vendor.isEmpty());
    EXPECT_EQ(expense.amount, 0);
    EXPECT_EQ(expense.currency, u"INR"_s);
    EXPECT_EQ(categoryName(m_model->books().lib(), expense), u"Other"_s);
    ASSERT_EQ(expense.attachments.size(), 1);
    // With no vendor to name the file after, the name it was dropped under is used, in lower case.
    EXPECT_EQ(expense.attachments.first().path, u"Receipts/2025-06/2025-06-15-bad.pdf"_s);
    EXPECT_EQ(
        m_model->toast().current()->text, u"Filed Bad.pdf — not an image or PDF Vorra can read, fill in the details"_s);
}

TEST_F(IntakeTest, AFileThatIsGoneIsReportedAndNothingMadeOfIt)
{
    const QString gone = tempPath(u"drops/missing.jpg"_s);
    const QString photo = dropBytes(u"photo.HEIC"_s, "not a picture");
    // Stands in the books throughout, so that a missing file dropped on it can be shown to leave
    // it exactly as it was.
    Expense open(Day(2025, 5, 1));
    open.vendor = u"Trip"_s;
    m_model->books().changeLib([&](Library& lib) { lib.expenses.append(open); });
    const struct {
        const char* name;
        QStringList files;
        std::optional<QUuid> into;
        QString toast;
        qsizetype added;
    } cases[] = {
        { "one file gone", { gone }, std::nullopt, u"Couldn’t find missing.jpg"_s, 0 },
        { "gone, dropped on an expense", { gone }, open.id, u"Couldn’t find missing.jpg"_s, 0 },
        { "two gone", { gone, gone }, std::nullopt, u"Couldn’t find 2 files"_s, 0 },
        { "one of two gone", { gone, photo }, std::nullopt,
            u"Filed 1 receipt · 1 not an image or PDF Vorra can read. Couldn’t find 1 file"_s, 1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows do not clear the books, so each compares the number of expenses with the one
        // just before its own run.
        const Library before = m_model->books().lib();
        ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, row.files, row.into)));
        EXPECT_EQ(m_model->toast().current()->text, row.toast);
        // The warning symbol is expected even when another file of the same run was filed.
        EXPECT_EQ(m_model->toast().current()->symbol, u"exclamationmark.triangle"_s);
        EXPECT_EQ(m_model->books().lib().expenses.size(), before.expenses.size() + row.added);
        EXPECT_EQ(m_model->books().lib().expense(open.id), open);
        EXPECT_EQ(m_model->screenState().scanning(), 0);
    }
}

TEST_F(IntakeTest, APDFTooComplexToReadIsFiledWithItsReason)
{
    const QString plan = dropBytes(u"Plan.pdf"_s, PDFBombs::contentBomb(1'500'000));
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { plan })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(m_model->books().lib().expenses.first().amount, 0);
    EXPECT_EQ(m_model->books().lib().expenses.first().attachments.size(), 1);
    EXPECT_EQ(m_model->toast().current()->text, u"Filed Plan.pdf — too complex to read, fill in the details"_s);
    // Remembered by its content beside the books, in a file of its own, for every later reading of it
    // (its thumbnail's among them), also after a restart.
    QFile planFile(plan);
    ASSERT_TRUE(planFile.open(QIODevice::ReadOnly));
    // Taken from the file's bytes and not its name, so a copy under another name is recognised as
    // well.
    const QByteArray digest = RefusedPDFs::digest(planFile.readAll());
    EXPECT_TRUE(m_model->books().refusedPDFs()->contains(digest));
    // Written into the books' folder, once the filing has made it.
    EXPECT_TRUE(RefusedPDFs(m_model->books().store().refusedPDFsFile()).contains(digest));
    EXPECT_NE(m_model->books().store().refusedPDFsFile(), libraryFile());

    // In a run of several, the summary counts it (once no expense holds it, it is filed again).
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    // The plan's refusal is remembered by now, and the summary still gives the same reason for it.
    // Lotus.pdf is read, so it is counted among the two filed and has no remark of its own.
    ASSERT_TRUE(finishes(
        ReceiptIntake::addReceipts(*m_model, { plan, drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) })));
    EXPECT_EQ(m_model->toast().current()->text, u"Filed 2 receipts · 1 too complex to read"_s);
}

TEST_F(IntakeTest, APictureTooLargeToReadIsFiledForTheUserToFillIn)
{
    // The picture declares 30,000 by 30,000, which is 900 million pixels, so it is to be turned
    // away for its size rather than decoded.
    const QString huge = dropBytes(u"Huge.png"_s, ReceiptPictures::declaredPNG(30'000, 30'000));
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { huge })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(m_model->books().lib().expenses.first().amount, 0);
    ASSERT_EQ(m_model->books().lib().expenses.first().attachments.size(), 1);
    EXPECT_TRUE(m_model->books().lib().expenses.first().attachments.first().path.endsWith(u".png"_s));
    EXPECT_EQ(m_model->toast().current()->text, u"Filed Huge.png — too large to read, fill in the details"_s);

    // Reading it again meets the same limit, but the toast now speaks of the picture alone, since
    // nothing is being filed.
    ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, m_model->books().lib().expenses.first().id)));
    EXPECT_EQ(m_model->toast().current()->text, u"That picture is too large for Vorra to read."_s);
}

TEST_F(IntakeTest, AFileNamedLikeAnEmailThatIsNoneIsFiledWithItsReason)
{
    // Another mail program's own format saved under ".eml".
    QFile office(mail("office-mail-format.eml"));
    ASSERT_TRUE(office.open(QIODevice::ReadOnly));
    const QByteArray bytes = office.readAll();
    const QString path = dropBytes(u"Bill.eml"_s, bytes);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { path })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(m_model->books().lib().expenses.first().amount, 0);
    EXPECT_EQ(m_model->books().lib().expenses.first().attachments.size(), 1);
    EXPECT_EQ(
        m_model->toast().current()->text, u"Filed Bill.eml — not an e-mail Vorra can read, fill in the details"_s);

    // Read again, it says so rather than that it held no text.
    ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, m_model->books().lib().expenses.first().id)));
    EXPECT_EQ(m_model->toast().current()->text, u"That file isn’t an e-mail Vorra can read."_s);

    // In a run of several, the summary counts them in words that agree with the count (once no
    // expense holds them, files are filed again).
    const QString lotus = drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt());
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { path, lotus })));
    EXPECT_EQ(m_model->toast().current()->text, u"Filed 2 receipts · 1 not an e-mail Vorra can read"_s);
    // The extra newline gives this file a content of its own, so the run has two different
    // unreadable e-mails and not the same one twice.
    const QString other = dropBytes(u"Other.eml"_s, bytes + "\n");
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { path, lotus, other })));
    EXPECT_EQ(m_model->toast().current()->text, u"Filed 3 receipts · 2 not e-mails Vorra can read"_s);
}

TEST_F(IntakeTest, ReceiptsDroppedOnAnExpenseFillOnlyItsEmptyFields)
{
    // The date, amount and method are set, while the vendor and tax are left empty for the receipt
    // to fill.
    Expense open(Day(2025, 5, 1));
    open.amount = 50000;
    open.method = PaymentMethod::card;
    open.attachments.append(Attachment(u"Receipts/2025-05/earlier.pdf"_s, u"earlier.pdf"_s));
    Expense trip = Expense(Day(2025, 5, 2));
    trip.kind = ExpenseKind::mileage;
    trip.vendor = u"Trip"_s;
    m_model->books().changeLib([&](Library& lib) {
        lib.expenses.append(open);
        lib.expenses.append(trip);
    });

    ASSERT_TRUE(finishes(
        ReceiptIntake::addReceipts(*m_model, { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) }, open.id)));
    const Expense filled = *m_model->books().lib().expense(open.id);
    EXPECT_EQ(filled.vendor, u"Lotus Paper Mart"_s);
    EXPECT_EQ(filled.amount, 50000);
    EXPECT_EQ(filled.tax, 18000);
    // An expense always has a date, so the receipt's 12 March does not replace the one chosen by
    // the user.
    EXPECT_EQ(filled.date, Day(2025, 5, 1));
    EXPECT_EQ(filled.method, PaymentMethod::card);
    ASSERT_EQ(filled.attachments.size(), 2);
    EXPECT_EQ(filled.attachments.at(0).originalName, u"earlier.pdf"_s);
    // The file goes under the expense's own date, 1 May, but is named after the vendor that was
    // just read from it.
    EXPECT_EQ(filled.attachments.at(1).path, u"Receipts/2025-05/2025-05-01-lotus-paper-mart.pdf"_s);
    EXPECT_EQ(m_model->selection().selectedExpense(), open.id);
    // The toast tells what the expense now holds, so it shows the 500.00 that was kept and not the
    // 1,180.00 on the receipt.
    EXPECT_EQ(m_model->toast().current()->text, u"Read Lotus Paper Mart · ₹500.00 · 1 May"_s);

    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { dropBytes(u"blank.png"_s, "no picture") }, trip.id)));
    // The picture gives no vendor, and "Trip" is cleared all the same, because it counts as empty
    // rather than as something typed.
    EXPECT_TRUE(m_model->books().lib().expense(trip.id)->vendor.isEmpty());
    EXPECT_EQ(m_model->books().lib().expenses.size(), 2);

    // A target deleted meanwhile: the file makes a new expense.
    ASSERT_TRUE(
        finishes(ReceiptIntake::addReceipts(*m_model, { drop(u"Cab.pdf"_s, cityCabs()) }, QUuid::createUuid())));
    // A random id is in no books, just like that of a deleted expense, so the receipt is not lost
    // but gets an expense of its own.
    EXPECT_EQ(m_model->books().lib().expenses.size(), 3);
    EXPECT_EQ(m_model->books().lib().expenses.last().vendor, u"City Cabs"_s);
}

// A receipt dropped on a new expense whose GST was typed brings the vendor's GSTIN: the split the
// program worked out moves to the vendor's state, and the claim that waited for the GSTIN turns on.
// A receipt read without a GSTIN makes an expense whose claim waits the same way.
TEST_F(IntakeTest, AGSTINFromAReceiptSettlesTheSplitAndTheClaim)
{
    Expense typed = ExpenseActions::newExpense(*m_model);
    typed.amount = 50000;
    typed.tax = 18000;
    // The split is worked out during the update: without a GSTIN the vendor is taken to be in the
    // same state, and 18000 is halved into 9000 and 9000.
    ExpenseActions::update(*m_model, typed);
    EXPECT_EQ(m_model->books().lib().expense(typed.id)->taxSplit, (TaxSplit { 9000, 9000, 0, 0 }));
    EXPECT_FALSE(m_model->books().lib().expense(typed.id)->claimTax);

    ASSERT_TRUE(finishes(
        ReceiptIntake::addReceipts(*m_model, { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) }, typed.id)));
    const Expense filled = *m_model->books().lib().expense(typed.id);
    EXPECT_EQ(filled.vendorTaxID, ReceiptPictures::shopGSTIN());
    EXPECT_EQ(filled.tax, 18000);
    // The receipt itself shows 9000 and 9000, but its split is not taken because the tax was
    // already typed. The typed 18000 moves as a whole into the third part, the one for a vendor in
    // another state.
    EXPECT_EQ(filled.taxSplit, (TaxSplit { 0, 0, 18000, 0 }));
    EXPECT_TRUE(filled.claimTax);

    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { drop(u"Sakura.pdf"_s, sakura()) })));
    Expense read = m_model->books().lib().expenses.last();
    EXPECT_EQ(read.tax, 10000);
    EXPECT_FALSE(read.claimTax);
    // A GSTIN with a correct check character, typed by hand this time, so the claim has to turn on
    // through the update alone without any receipt.
    read.vendorTaxID = u"27AAPFU0939F1ZV"_s;
    ExpenseActions::update(*m_model, read);
    EXPECT_TRUE(m_model->books().lib().expense(read.id)->claimTax);
}

TEST_F(IntakeTest, SavedEmailsFileTheirAttachmentsUnderSafeNames)
{
    // A mail with a PDF attached files that PDF, while a mail of plain text has nothing to take
    // out and is filed itself as ".eml". Both go under the date of 2024 that was read, not
    // today's.
    const struct {
        const char* file;
        QStringList filed;
    } cases[] = {
        { "pdf-attachment.eml", { u"Receipts/2024-03/2024-03-06-hotel-bill.pdf"_s } },
        { "plain-text-crlf.eml", { u"Receipts/2024-03/2024-03-05-fresh-mart.eml"_s } },
    };
    for (const auto& row : cases) {
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { mail(row.file) })));
        QStringList paths;
        for (const Attachment& attachment : m_model->books().lib().expenses.first().attachments)
            paths.append(attachment.path);
        EXPECT_EQ(paths, row.filed) << row.file;
    }

    // A PDF named with nothing but NULs and ".pdf" is filed as a PDF, named by its type.
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    // The name is percent-encoded, and each %00 decodes to a NUL. Once those are dropped only the
    // suffix is left, so a name has to be supplied for both the path and the original name.
    const QString nameless = dropBytes(u"nameless.eml"_s,
        "From: Shop <bills@shop.example>\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
        "Content-Type: application/pdf\nContent-Disposition: attachment; filename*=UTF-8''%00%00.pdf\n"
        "Content-Transfer-Encoding: base64\n\n"
            + QByteArray("%PDF-1.4 not much").toBase64() + "\n--b--\n");
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { nameless })));
    ASSERT_EQ(m_model->books().lib().expenses.first().attachments.size(), 1);
    EXPECT_EQ(
        m_model->books().lib().expenses.first().attachments.first().path, u"Receipts/2025-06/2025-06-15-receipt.pdf"_s);
    EXPECT_EQ(m_model->books().lib().expenses.first().attachments.first().originalName, u"receipt.pdf"_s);

    // Attachment names that try to leave the folder are filed inside it, under their own month.
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    // Hidden entries are listed too, so that anything written next to the library folder during
    // the run shows up in the comparison at the end.
    const QStringList before = QDir(tempPath(u""_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { mail("hostile-names.eml") })));
    const Expense hostile = m_model->books().lib().expenses.first();
    ASSERT_EQ(hostile.attachments.size(), 8);
    // The name is kept as the mail gave it, as a record of where the file came from; the path it
    // is stored under is made separately.
    EXPECT_EQ(hostile.attachments.first().originalName, u"../../x.pdf"_s);
    // Links and ".." are resolved on both sides before comparing, so a path that merely looks as
    // if it were inside does not pass. The closing slash keeps a folder whose name only begins
    // with 2025-06 from matching.
    const QString receipts = QDir(m_model->books().store().receiptsFolder()).canonicalPath() + u"/2025-06/"_s;
    for (const Attachment& attachment : hostile.attachments) {
        const QString file = QFileInfo(filed(attachment)).canonicalFilePath();
        EXPECT_TRUE(file.startsWith(receipts)) << attachment.path.toStdString();
    }
    EXPECT_EQ(QDir(tempPath(u""_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

// A receipt the library folder refuses to take: why is the last word about it, nothing is made
// where it was refused, and what was read is kept in its expense.
TEST_F(IntakeTest, AFileThatCannotBeFiledIsToldLastAndTheExpenseKept)
{
    const QString receipts = m_model->books().store().receiptsFolder();
    const QString leadsAmongOwnFiles = u"Couldn’t copy Lotus.pdf: Vorra couldn’t save: "_s + receipts
        + u"/2025-03: it leads somewhere receipts can’t be kept."_s;
    // The links are relative to the folder they stand in: "." in place of the receipts folder
    // leads to the library folder, and "../Backups" inside the receipts folder leads to the
    // backups. In both cases a receipt would land among the program's own files.
    const struct {
        const char* what;
        QString link; // made in place of what stood there, leading to `leadsTo`; else a plain file
        QString leadsTo;
        QString toast; // empty: any text of some length naming the file
    } cases[] = {
        { "a plain file where the month's folder should be", receipts + u"/2025-03"_s, {}, {} },
        { "the receipts folder linked to the library folder", receipts, u"."_s, leadsAmongOwnFiles },
        { "the month's folder linked to the backups", receipts + u"/2025-03"_s, u"../Backups"_s, leadsAmongOwnFiles },
    };
    // Every entry under the library folder, links not followed, but the books file, which the
    // new expense rewrites.
    const auto tree = [this] {
        QStringList names;
        QDirIterator it(libraryPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            // The prefix test also leaves out files whose names begin with that of the books file.
            // What is in the backups is left out as well, but an entry of the backups folder
            // itself is kept.
            if (!name.startsWith(libraryFile()) && !name.contains(u"/Backups/"_s))
                names.append(name);
        }
        // The iterator gives no fixed order, so without sorting two equal trees could compare as
        // different.
        names.sort();
        return names.join(u'\n').toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        // A link left by the case before goes by itself: emptying it would empty where it leads.
        if (QFileInfo(receipts).isSymLink()) {
            // Removes the link and leaves the folder it leads to alone, which is why it has to
            // happen before the recursive removal below.
            ASSERT_TRUE(QFile::remove(receipts));
        }
        QDir(receipts).removeRecursively();
        // A row about the month's folder needs a real receipts folder to put its obstacle in. The
        // row that replaces the receipts folder itself needs that name to be free.
        if (c.link != receipts) {
            ASSERT_TRUE(QDir().mkpath(receipts));
        }
        if (c.leadsTo.isEmpty()) {
            writeFile(c.link, "in the way");
        } else {
            ASSERT_TRUE(QFile::link(c.leadsTo, c.link));
        }
        // Done before the listing, so that folders it creates are not mistaken for something the
        // refused copy left behind.
        m_model->books().store().prepare();
        const std::string before = tree();

        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(
            finishes(ReceiptIntake::addReceipts(*m_model, { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) })));
        // One toast in all: the refusal is not to be preceded or followed by a message that the
        // receipt was read.
        ASSERT_EQ(toasts.texts().size(), 1) << toasts.last().toStdString();
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(toasts.last().startsWith(u"Couldn’t copy Lotus.pdf: "_s)) << toasts.last().toStdString();
            // The opening words take 25 characters, so more than 30 means that a reason of at
            // least six follows them. Its wording is left open here.
            EXPECT_GT(toasts.last().size(), 30);
        } else {
            EXPECT_EQ(toasts.last(), c.toast);
        }
        EXPECT_EQ(tree(), before);
        ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
        EXPECT_EQ(m_model->books().lib().expenses.first().vendor, u"Lotus Paper Mart"_s);
        // The expense keeps what was read but names no file, since a path to a copy that was never
        // made would lead nowhere.
        EXPECT_TRUE(m_model->books().lib().expenses.first().attachments.isEmpty());
    }

    // Among other files, the refusal closes the run's toast after the count of those filed.
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    // The link to the backups from the last row is still in place. Lotus and Sakura are dated
    // March and run into it, while the cab receipt has no date, goes under June and is filed.
    ToastLog toasts(m_model->toast());
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model,
        { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()), drop(u"Sakura.pdf"_s, sakura()),
            drop(u"Cabs.pdf"_s, cityCabs()) })));
    EXPECT_EQ(toasts.last(),
        u"Filed 1 receipt. Couldn’t copy 2 files: Vorra couldn’t save: "_s + receipts
            + u"/2025-03: it leads somewhere receipts can’t be kept."_s);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 3);
}

TEST_F(IntakeTest, ARunStopsWhenAnotherLibraryIsOpened)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    const QStringList files = { drop(u"one.pdf"_s, ReceiptPictures::shortReceipt()), drop(u"two.pdf"_s, cityCabs()),
        drop(u"three.pdf"_s, sakura()) };
    qsizetype sampleExpenses = 0;
    QMetaObject::Connection switching;
    // Opens the other library from inside the change that adds the first expense, which is a
    // moment when two files of the run are still to be read.
    switching = QObject::connect(&m_model->books(), &OpenBooks::libChanged, m_model.get(), [&] {
        if (m_model->books().lib().expenses.size() == 1) {
            // Disconnected before the sample is opened, so that changes made by opening it cannot
            // run this a second time.
            QObject::disconnect(switching);
            m_model->openSample();
            // Counted right after opening, so the comparison at the end shows that none of the
            // remaining receipts was added to the sample.
            sampleExpenses = m_model->books().lib().expenses.size();
        }
    });
    ToastLog toasts(m_model->toast());
    const QFuture<void> done = ReceiptIntake::addReceipts(*m_model, files);
    // All files of a run are counted from the start and not one by one, and a run that stops early
    // has to give back the ones it never read.
    EXPECT_EQ(m_model->screenState().scanning(), 3);
    ASSERT_TRUE(finishes(done));
    EXPECT_EQ(m_model->screenState().scanning(), 0);
    EXPECT_EQ(toasts.last(), u"Stopped: another library was opened while reading."_s);
    ASSERT_TRUE(m_model->books().isSample());
    EXPECT_GT(sampleExpenses, 1);
    EXPECT_EQ(m_model->books().lib().expenses.size(), sampleExpenses);
    EXPECT_EQ(libraryOnDisk()->expenses.size(), 1); // the first receipt stays in the books it was filed in
}

TEST_F(IntakeTest, OverlappingRunsCountEveryFileBeingRead)
{
    ToastLog toasts(m_model->toast());
    // Not waited for, so the second run begins while this one still has both its files to read.
    const QFuture<void> first = ReceiptIntake::addReceipts(
        *m_model, { drop(u"one.pdf"_s, ReceiptPictures::shortReceipt()), drop(u"two.pdf"_s, cityCabs()) });
    const QFuture<void> second = ReceiptIntake::addReceipts(*m_model, { drop(u"three.pdf"_s, sakura()) });
    // Two files from the first run and one from the second: the count is a sum, so a run adds its
    // files and takes off its own when they are done.
    EXPECT_EQ(m_model->screenState().scanning(), 3);
    ASSERT_TRUE(finishes(first));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(m_model->screenState().scanning(), 0);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 3);
    // Each run closes with its own toast. Which of them comes first is not fixed, so the texts are
    // looked for anywhere in the log.
    EXPECT_TRUE(toasts.texts().contains(u"Filed 2 receipts"_s));
    EXPECT_TRUE(toasts.texts().contains(u"Read Sakura Stationery · ₹1,234.00 · 12 Mar"_s));
}

TEST_F(IntakeTest, ChoosingReceiptsReturnsBeforeAnyFileIsRead)
{
    FileTypes offered;
    QStringList answer;
    // Takes the place of the file dialog, records the types offered and returns the answer set at
    // the time. The answer is empty at first, as when the user cancels.
    m_model->pickFiles = [&](const FileTypes& types) {
        offered = types;
        return answer;
    };
    ReceiptIntake::chooseReceipts(*m_model);
    // The chooser opens on every file the intake takes, then offers each kind on its own.
    EXPECT_EQ(nameFilters(offered),
        QStringList(
            { u"Receipts (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.webp *.bmp *.eml *.emlx)"_s,
                u"PDF document (*.pdf)"_s,
                u"Image (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.webp *.bmp)"_s,
                u"Saved e-mail (*.eml *.emlx)"_s }));
    // Gives anything put off until later the chance to run, so that a cancelled choice is shown to
    // have no late effect on the screen or the toast.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_model->screenState().screen(), Screen::vorra);
    EXPECT_FALSE(m_model->toast().current());

    answer = { drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()) };
    // Set up before the choice is made, so that no change of the count can slip by unseen.
    QSignalSpy scanning(&m_model->screenState(), &ScreenState::scanningChanged);
    ReceiptIntake::chooseReceipts(*m_model);
    // Unlike a direct call to addReceipts, which counts its files at once, the choice starts its
    // run after returning, so nothing is counted yet.
    EXPECT_EQ(m_model->screenState().scanning(), 0);
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    // There is no future to wait on here, so each change of the count is waited for until the
    // expense is there. If no change comes within the time allowed, the test fails instead of
    // looping for ever.
    while (m_model->books().lib().expenses.isEmpty())
        ASSERT_TRUE(scanning.wait(kPatientMs));
    EXPECT_EQ(m_model->books().lib().expenses.first().vendor, u"Lotus Paper Mart"_s);
}

TEST_F(IntakeTest, ReadingAgainReplacesWhatTheReceiptGives)
{
    m_model->books().changeLib([](Library& lib) {
        // Needed by the last row, where dollars are read on a rupee expense and a rate has to be
        // found for them.
        lib.rates.append(FXRate(u"USD"_s, 83'000'000, Day(2025, 6, 1)));
        lib.business.homeCurrency = u"INR"_s;
    });
    // Looks the category up by name, because its id is not known to the test. If there were none
    // the id would be null.
    const auto travel = [this] {
        for (const Category& category : m_model->books().lib().categories) {
            if (category.name == u"Travel"_s)
                return category.id;
        }
        return QUuid();
    }();

    const struct {
        const char* name;
        QList<ReceiptPictures::Row> receipt;
        QString currency;
        std::function<void(const Expense&)> check;
        QString toast;
    } cases[] = {
        { "everything read", ReceiptPictures::shortReceipt(), u"INR"_s,
            [](const Expense& e) {
                EXPECT_EQ(e.vendor, u"Lotus Paper Mart"_s);
                EXPECT_EQ(e.date, Day(2025, 3, 12));
                EXPECT_EQ(e.amount, 118000);
                EXPECT_EQ(e.tax, 18000);
                EXPECT_EQ(e.taxSplit, (TaxSplit { 9000, 9000, 0, 0 }));
                EXPECT_TRUE(e.claimTax); // Travel claims its tax
                EXPECT_EQ(e.vendorTaxID, ReceiptPictures::shopGSTIN());
                EXPECT_EQ(e.notes, u"kept"_s);
                // The method stays as the user set it, although a new expense made from this
                // receipt gets UPI.
                EXPECT_EQ(e.method, PaymentMethod::card);
            },
            u"Read Lotus Paper Mart · ₹1,180.00"_s },
        { "no date read", cityCabs(), u"INR"_s,
            [](const Expense& e) {
                // The receipt gives neither a date nor a tax, so the old values stay: a reading
                // replaces what it found and does not clear the rest.
                EXPECT_EQ(e.date, Day(2024, 1, 1));
                EXPECT_EQ(e.tax, 7);
            },
            u"Read City Cabs · ₹1,180.00"_s },
        { "a yen expense", sakura(), u"JPY"_s,
            [](const Expense& e) {
                // The total of 1,234.00 is read as 123400 hundredths and stored as 1234 yen, since
                // the expense is already in yen.
                EXPECT_EQ(e.amount, 1234);
                EXPECT_EQ(e.tax, 100);
            },
            u"Read Sakura Stationery · ¥1,234"_s },
        { "dollars read on a rupee expense",
            { { u"CLOUD HOSTING INC"_s, {}, true }, { u"Date: 05/06/2025"_s, {} }, { u"Total"_s, u"$12.00"_s, true } },
            u"INR"_s,
            [](const Expense& e) {
                // The currency is replaced together with the amount, unlike when a receipt is
                // dropped on an expense that already has one. The rate comes from the one stored
                // for 1 June, before the receipt's 5 June.
                EXPECT_EQ(e.currency, u"USD"_s);
                EXPECT_EQ(e.rateMicros, 83'000'000);
                EXPECT_EQ(e.amount, 1200);
            },
            u"Read Cloud Hosting Inc · $12.00"_s },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString source = drop(u"again.pdf"_s, row.receipt);
        Expense expense(Day(2024, 1, 1));
        expense.vendor = u"Typed"_s;
        expense.amount = 1;
        expense.tax = 7;
        expense.currency = row.currency;
        expense.categoryID = travel;
        expense.claimTax = false;
        expense.method = PaymentMethod::card;
        expense.notes = u"kept"_s;
        // Filed directly through the store, so that the expense starts with a receipt in place and
        // the rescan is the first to read it.
        expense.attachments.append(m_model->books().store().importReceipt(source, expense.date, u"again"_s));
        // Names a file that does not exist. The first attachment gives what is needed, so this one
        // must not spoil the result.
        expense.attachments.append(Attachment(u"Receipts/never-read.pdf"_s, u"never-read.pdf"_s));
        // The id is not in the books yet, so the update adds the expense.
        ExpenseActions::update(*m_model, expense);

        const QFuture<void> done = ReceiptIntake::rescan(*m_model, expense.id);
        EXPECT_EQ(m_model->screenState().scanning(), 1);
        ASSERT_TRUE(finishes(done));
        EXPECT_EQ(m_model->screenState().scanning(), 0);
        row.check(*m_model->books().lib().expense(expense.id));
        EXPECT_EQ(m_model->toast().current()->text, row.toast);
    }
}

TEST_F(IntakeTest, ReadingAgainWithNothingUsableChangesNothing)
{
    Expense bare(Day(2025, 6, 1));
    Expense missing(Day(2025, 6, 1));
    missing.attachments.append(Attachment(u"Receipts/2025-06/gone.pdf"_s, u"gone.pdf"_s));
    Expense outside(Day(2025, 6, 1));
    // A receipt that could be read perfectly well, placed beside the library folder. If the path
    // were followed out of the folder, the expense would change and the comparison below would
    // fail.
    writeFile(tempPath(u"outside.pdf"_s), ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500));
    outside.attachments.append(Attachment(u"../outside.pdf"_s, u"outside.pdf"_s));
    Expense deleted(Day(2025, 6, 1));
    deleted.attachments.append(m_model->books().store().importReceipt(
        drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt()), deleted.date, u"lotus"_s));
    m_model->books().changeLib([&](Library& lib) {
        for (const Expense& expense : { bare, missing, outside, deleted })
            lib.expenses.append(expense);
    });

    ToastLog toasts(m_model->toast());
    ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, bare.id)));
    ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, QUuid::createUuid())));
    // An expense without a receipt and an id that is in no books both end quietly, without a
    // toast.
    EXPECT_TRUE(toasts.texts().isEmpty());

    for (const Expense& expense : { missing, outside }) {
        ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, expense.id)));
        EXPECT_EQ(toasts.last(), u"No text Vorra could use on that receipt"_s);
        // The whole expense is compared, so a change to any one field is caught and not just one
        // to the amount or vendor.
        EXPECT_EQ(*m_model->books().lib().expense(expense.id), expense);
    }

    const QFuture<void> done = ReceiptIntake::rescan(*m_model, deleted.id);
    // Deleted while the reading is under way. The result then has no expense to go to, and it must
    // not bring the deleted one back.
    ExpenseActions::deleteExpense(*m_model, deleted.id);
    ASSERT_TRUE(finishes(done));
    EXPECT_EQ(toasts.last(), u"No text Vorra could use on that receipt"_s);
    EXPECT_FALSE(m_model->books().lib().expense(deleted.id));
    EXPECT_EQ(m_model->screenState().scanning(), 0);
}

// A receipt remembered as refused (its reader stopped once by what the machine was doing, say) is
// filed unread whenever it comes; Read Again reads it once more, and forgets the refusal once it is
// read, so that it is read as any other file when it comes again.
TEST_F(IntakeTest, ReadingAgainReadsAFileRefusedBeforeAndForgetsItsRefusal)
{
    const QString lotus = drop(u"Lotus.pdf"_s, ReceiptPictures::shortReceipt());
    QFile lotusFile(lotus);
    ASSERT_TRUE(lotusFile.open(QIODevice::ReadOnly));
    const QByteArray digest = RefusedPDFs::digest(lotusFile.readAll());
    // Puts the receipt on the list of refused files before it is ever read, although nothing is
    // wrong with it, so what follows depends on the list alone.
    m_model->books().refusedPDFs()->add(digest);

    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { lotus })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    const QUuid id = m_model->books().lib().expenses.first().id;
    EXPECT_EQ(m_model->books().lib().expenses.first().amount, 0);
    EXPECT_EQ(m_model->toast().current()->text, u"Filed Lotus.pdf — too complex to read, fill in the details"_s);
    // Opens the list anew from its file, which shows that the refusal was written down and is not
    // just held in memory.
    EXPECT_TRUE(RefusedPDFs(m_model->books().store().refusedPDFsFile()).contains(digest));

    ASSERT_TRUE(finishes(ReceiptIntake::rescan(*m_model, id)));
    const Expense read = *m_model->books().lib().expense(id);
    EXPECT_EQ(read.vendor, u"Lotus Paper Mart"_s);
    EXPECT_EQ(read.amount, 118000);
    EXPECT_EQ(m_model->toast().current()->text, u"Read Lotus Paper Mart · ₹1,180.00"_s);
    // Both the list in memory and the one on disk have to forget the file; if it stayed on disk,
    // it would be refused again after a restart.
    EXPECT_FALSE(m_model->books().refusedPDFs()->contains(digest));
    EXPECT_FALSE(RefusedPDFs(m_model->books().store().refusedPDFsFile()).contains(digest));

    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { lotus })));
    // The date at the end marks the toast of a newly filed receipt; the one after reading again
    // leaves it out.
    EXPECT_EQ(m_model->toast().current()->text, u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s);
}

TEST_F(IntakeTest, RemovingAReceiptFileMovesItIntoRemoved)
{
    const QString source = dropBytes(u"Bill.pdf"_s, "%PDF-1.4 bill");
    Expense expense(Day(2025, 6, 1));
    const Attachment first = m_model->books().store().importReceipt(source, expense.date, u"bill"_s);
    // The same file is filed twice under the same wished-for name and has to get two separate
    // copies, so that removing one leaves the other in place.
    const Attachment second = m_model->books().store().importReceipt(source, expense.date, u"bill"_s);
    expense.attachments = { first, second };
    ExpenseActions::update(*m_model, expense);
    const QString removed = m_model->books().store().removedFolder();

    // The id belongs to no expense, so the file is not moved: it has to stay where it is as long
    // as it was not taken off anything.
    ReceiptIntake::removeAttachment(*m_model, first, QUuid::createUuid());
    EXPECT_TRUE(QFile::exists(filed(first)));

    // A file named like one already in "Removed" goes in under a prefix.
    writeFile(removed + u"/"_s + QFileInfo(first.path).fileName(), "earlier");
    ReceiptIntake::removeAttachment(*m_model, first, expense.id);
    EXPECT_EQ(m_model->books().lib().expense(expense.id)->attachments, QList<Attachment> { second });
    EXPECT_FALSE(QFile::exists(filed(first)));
    const QString name = QFileInfo(first.path).fileName();
    QStringList inRemoved = QDir(removed).entryList(QDir::Files);
    ASSERT_EQ(inRemoved.size(), 2);
    inRemoved.removeOne(name);
    // The prefix is six characters and a hyphen, seven in all, put before the full name so that
    // the suffix is kept and the earlier file is not overwritten.
    EXPECT_EQ(inRemoved.first().size(), 7 + name.size());
    EXPECT_TRUE(inRemoved.first().endsWith(u"-"_s + name));

    ReceiptIntake::removeAttachment(*m_model, second, expense.id);
    EXPECT_TRUE(m_model->books().lib().expense(expense.id)->attachments.isEmpty());
    // Nothing in the folder has this name, so the file keeps it without a prefix.
    EXPECT_TRUE(QFile::exists(removed + u"/"_s + QFileInfo(second.path).fileName()));
}

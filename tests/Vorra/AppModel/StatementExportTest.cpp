/*
 * Covers files coming into and going out of the books: bank statements read by StatementImport,
 * the year-end bundle and CSV tables written by Exports. The tests judge the outcome by the toast,
 * the screen and the library left behind. Imports and the bundle return a QFuture and need the
 * event loop to finish, so tests wait before looking, whereas exportCSV has its result when it
 * returns. The fixture answers the file dialogs from m_filesAnswer, m_folderAnswer and
 * m_saveAnswer; one left unset acts as a cancelled dialog.
 */
#include "AppModel/Exports.h"
#include "AppModel/StatementImport.h"
#include "DocumentModelTest.h"
#include "ExpenseTestSupport.h"

#include "BankImport/ImportError.h"
#include "Books/Expenses.h"
#include "Export/CSV.h"

#include <QSignalSpy>
#include <QTimer>
#include <sys/stat.h>

namespace {

// A failed ASSERT in here leaves only this helper, not the test that called it, and needs the void
// return type. The file is flushed and closed when it goes out of scope.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Imports one statement, waiting on the event loop, and gives what the import reported.
QString imported(AppModel& model, const QString& file)
{
    const QFuture<QString> done = StatementImport::importStatement(model, file);
    EXPECT_TRUE(finishes(done));
    // The checks come first because result() would block on an unfinished future and needs a
    // result to be there. An import that reported nothing gives a null string.
    return done.isFinished() && done.resultCount() > 0 ? done.result() : QString();
}

// The date can be read as 10 June or 6 October; the library's receiptDateOrder decides.
const QByteArray kOneLineQIF = "!Type:Bank\nD06/10/2025\nT-1,250.00\nPCity Taxi\n^\n";

// Five lines of a CSV statement, the third one without a date.
const QByteArray kCSV = "Date,Narration,Amount\n"
                        "2025-06-01,UPI/BRIGHT PAPER CO/ok,-450.00\n"
                        "2025-06-02,NEFT ACME TRADERS,11800.00\n"
                        ",NO DATE,-10.00\n"
                        "2025-06-04,ATM CASH,-2000.00\n"
                        "2025-06-05,CARD FUEL STATION,-1500.00\n";

} // namespace

TEST_F(DocumentModelTest, StatementImportAddsMatchesAndSumsUp)
{
    const QString qif = tempPath(u"taxi.qif"_s);
    write(qif, kOneLineQIF);
    // Month first, so 06/10/2025 becomes 10 June, the date of the expense that is to match it
    // below.
    m_model->books().changeLib([](Library& library) { library.business.receiptDateOrder = DateOrder::mdy; });
    EXPECT_EQ(imported(*m_model, qif), u"1 transaction added from QIF"_s);
    EXPECT_EQ(toastText(), u"1 transaction added from QIF"_s);
    EXPECT_EQ(toastSymbol(), u"tray.and.arrow.down"_s);
    EXPECT_EQ(m_model->screenState().sheet(), std::nullopt); // the toast is the import's only report
    EXPECT_EQ(m_model->screenState().screen(), Screen::bank);
    ASSERT_EQ(m_model->books().lib().transactions.size(), 1);
    // With accounts in the library, an imported line goes to the first of them.
    EXPECT_EQ(m_model->books().lib().transactions[0].accountID, m_model->books().lib().accounts.first().id);
    EXPECT_EQ(m_model->books().lib().transactions[0].date, Day(2025, 6, 10));
    EXPECT_TRUE(m_model->books().lib().transactions[0].isOpen());

    // Again, with an expense the matcher can link this time.
    Expense taxi(Day(2025, 6, 10));
    taxi.vendor = u"City Taxi"_s;
    // Amounts are whole hundredths, so this is the statement's 1,250.00; the expense is positive
    // where the bank line is negative.
    taxi.amount = 125000;
    m_model->books().changeLib([&taxi](Library& library) { upsert(library, taxi); });
    // The file's only line is already in the books, so nothing is added, but matching also covers
    // lines from earlier imports and links the open one to the new expense.
    EXPECT_EQ(imported(*m_model, qif), u"0 transactions added from QIF, 1 already here, 1 matched"_s);
    EXPECT_EQ(m_model->books().lib().transactions[0].expenseID, taxi.id);

    // A row that cannot be read is counted; "rows" stays plural.
    const QString csv = tempPath(u"june.csv"_s);
    write(csv, kCSV);
    // Without accounts, the new lines are stored with no account.
    m_model->books().changeLib([](Library& library) { library.accounts.clear(); });
    EXPECT_EQ(imported(*m_model, csv), u"4 transactions added from CSV (1 row skipped)"_s);
    // Only the line imported while there was an account has one: the taxi line keeps its account
    // ID, the four CSV lines have none.
    for (const BankTransaction& line : m_model->books().lib().transactions)
        EXPECT_EQ(line.accountID.has_value(), line.source == u"taxi.qif"_s);
}

TEST_F(DocumentModelTest, StatementsThatCannotBeReadChangeNothing)
{
    const QString empty = tempPath(u"empty.qif"_s);
    write(empty, "!Type:Bank\n");
    const QString folder = tempPath(u"folder.csv"_s);
    QDir().mkpath(folder);
    const QString fifo = tempPath(u"pipe.csv"_s);
    // Opening a pipe that nobody writes to blocks the reader, so the import has to turn it down by
    // its kind before reading; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unknown = tempPath(u"notes.dat"_s);
    write(unknown, "just some words");
    const QString tiny = tempPath(u"tiny-rows.csv"_s);
    // One row over the limit, at 11 bytes a row: 100,001 rows make about 1.1 MB, far below the
    // size limit, so it is the number of rows that gets the file refused.
    write(
        tiny, "Date,Description,Amount\n" + QByteArray("1/1/26,a,1\n").repeated(BankImport::kMostStatementEntries + 1));
    const QString wide = tempPath(u"wide.txt"_s);
    // The length is given because the bytes contain zeros, where a plain C string would end.
    write(wide, QByteArray("\xFF\xFE\0\0D\0\0\0", 8));

    // The folder and the missing file are compared only up to the colon after their path, leaving
    // the system's own words for the failure open.
    const struct {
        QString file;
        QString text; // the start of what is shown after the file's name
    } cases[] = {
        { empty, u"No transactions were found in that file."_s },
        { unknown, u"Vorra doesn’t recognise that file. Export a CSV, OFX or QIF statement from your bank."_s },
        { tiny,
            u"That file has too many transactions for a bank statement (more than 100,000). Export a shorter period "
            "from your bank."_s },
        { wide, u"Vorra can’t read that file: its text is written in UTF-32. Save it as UTF-8 and import it again."_s },
        { folder, folder + u": "_s },
        { fifo, fifo + u": Not a regular file"_s },
        { tempPath(u"missing.csv"_s), tempPath(u"missing.csv"_s) + u": "_s },
    };
    // A successful import switches to the bank screen, so starting elsewhere shows that a refused
    // one stays put.
    m_model->screenState().setScreen(Screen::expenses);
    const Library before = m_model->books().lib();
    for (const auto& c : cases) {
        const QString shown = imported(*m_model, c.file);
        EXPECT_TRUE(shown.startsWith(u"“"_s + QFileInfo(c.file).fileName() + u"” wasn’t imported: "_s + c.text))
            << shown.toStdString();
        EXPECT_EQ(toastText(), shown);
        EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    }
    EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    EXPECT_TRUE(m_model->books().lib() == before);
}

TEST_F(DocumentModelTest, AStatementLargerThanAnyIsRefusedWhileTheWindowTurns)
{
    const QString huge = tempPath(u"huge.csv"_s);
    {
        // The inner scope closes the file before the import looks at it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit; resizing sets the size without writing 32 MB of data.
        ASSERT_TRUE(file.resize(BankImport::kLargestStatementBytes + 1));
    }
    // The event loop turns between the call and its outcome: the window is never held.
    int turns = 0;
    // Runs once, at the first turn of the event loop. A toast shown from within the import call
    // would therefore note 0 turns, and one shown after the loop has run notes 1.
    QTimer::singleShot(0, m_model.get(), [&turns] { ++turns; });
    std::optional<int> turnsWhenTold;
    QObject::connect(&m_model->toast(), &Toast::currentChanged, m_model.get(), [&] { turnsWhenTold = turns; });
    const Library before = m_model->books().lib();
    const QFuture<QString> done = StatementImport::importStatement(*m_model, huge);
    // Even a refusal that needs only the file's size is reported later, not from within the call.
    EXPECT_FALSE(done.isFinished());
    ASSERT_TRUE(finishes(done));
    EXPECT_EQ(done.result(),
        u"“huge.csv” wasn’t imported: That file is too large for a bank statement (more than 32 MB). Export a shorter "
        "period from your bank."_s);
    EXPECT_EQ(turnsWhenTold, 1);
    EXPECT_TRUE(m_model->books().lib() == before);
}

TEST_F(DocumentModelTest, EditsMadeWhileAStatementIsMatchedAreKept)
{
    // A few thousand lines, so that the reading and the matching take a while; the user edits all along.
    QByteArray csv = "Date,Narration,Amount\n";
    // Days run from 1 to 9, which keeps the date at two digits, and each line has its own
    // narration and amount (100.00 to 3099.00), so none can pass for a duplicate of another.
    for (int i = 0; i < 3000; ++i)
        csv += "2025-06-0" + QByteArray::number(1 + i % 9) + ",UPI/SHOP " + QByteArray::number(i) + "/ok,-"
            + QByteArray::number(100 + i) + ".00\n";
    const QString file = tempPath(u"busy.csv"_s);
    write(file, csv);
    int edits = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, m_model.get(), [&] {
        // Each edit stores its own number, so the phone tells at the end whether the latest edit
        // survived.
        m_model->books().changeLib([&](Library& library) { library.business.phone = QString::number(++edits); });
    });
    typing.start(1);
    EXPECT_EQ(imported(*m_model, file), u"3000 transactions added from CSV"_s);
    typing.stop();
    // Without an edit during the import, the checks below would prove nothing.
    EXPECT_GT(edits, 0);
    EXPECT_EQ(m_model->books().lib().transactions.size(), 3000);
    // The import has to add its lines to the books as they are when it finishes. Writing back a
    // copy taken at the start would restore an older number here.
    EXPECT_EQ(m_model->books().lib().business.phone, QString::number(edits));
}

TEST_F(DocumentModelTest, BooksThatCouldNotBeReadTakeNoStatement)
{
    damageLibraryFile();
    m_model->load();
    // The statement below is a good one, so read-only books must be the reason it is refused.
    ASSERT_TRUE(m_model->books().readOnly());
    const QString qif = tempPath(u"taxi.qif"_s);
    write(qif, kOneLineQIF);
    EXPECT_EQ(imported(*m_model, qif),
        u"“taxi.qif” wasn’t imported: Nothing can be changed until Vorra can read its books."_s);
    EXPECT_TRUE(m_model->books().lib().transactions.isEmpty());
}

TEST_F(DocumentModelTest, ChosenStatementsAreImportedOneAfterAnother)
{
    // Without a file argument the import asks for files; an empty answer ends it with no message.
    EXPECT_TRUE(finishes(StatementImport::importStatement(*m_model))); // nothing chosen
    EXPECT_FALSE(m_model->toast().current());
    const QStringList filters = nameFilters(m_offeredTypes);
    // One filter joining all the endings, then one for each type; txt and text share theirs. The
    // positions used below rely on this size.
    ASSERT_EQ(filters.size(), 7);
    EXPECT_EQ(filters.first(), u"Bank statements (*.csv *.txt *.text *.json *.ofx *.qfx *.qif)"_s);
    EXPECT_EQ(filters.mid(1, 2), QStringList({ u"CSV file (*.csv)"_s, u"Text file (*.txt *.text)"_s }));
    EXPECT_EQ(filters.last(), u"QIF file (*.qif)"_s);

    m_filesAnswer = { tempPath(u"a.qif"_s), tempPath(u"b.csv"_s) };
    write(m_filesAnswer[0], kOneLineQIF);
    write(m_filesAnswer[1], kCSV);
    // Listens from before the import, so that a message replaced by a later one would be caught
    // too.
    ToastLog toasts(m_model->toast());
    EXPECT_TRUE(finishes(StatementImport::importStatement(*m_model)));
    // One line from the QIF file and four from the CSV, whose undated row is skipped.
    EXPECT_EQ(m_model->books().lib().transactions.size(), 5);
    // One message tells of both.
    EXPECT_EQ(toasts.texts(),
        QStringList { u"1 transaction added from QIF. 4 transactions added from CSV (1 row skipped)"_s });
}

TEST_F(DocumentModelTest, YearEndBundleIsWrittenOffTheMainThreadAndRevealed)
{
    const QUuid invoice = issuedInvoice(100000);
    Expense lost(Day(2025, 6, 3));
    lost.vendor = u"Print Hub"_s;
    Attachment missing;
    missing.path = u"Receipts/2025-06/gone.pdf"_s;
    missing.originalName = u"gone.pdf"_s;
    // The same missing file listed twice counts as two missing receipts in the final message.
    lost.attachments = { missing, missing };
    m_model->books().changeLib([&lost](Library& library) { upsert(library, lost); });

    // Cancelled: nothing.
    const FinancialYear year { 2025, 4 };
    // No folder is chosen yet, so the future comes back already finished and no run begins.
    EXPECT_TRUE(m_model->exports().exportYear(year, IncomeBasis::accrual).isFinished());
    EXPECT_EQ(m_prompts, QStringList({ u"Choose where to save the 2025-26 bundle"_s }));
    EXPECT_FALSE(m_model->exports().running());

    m_folderAnswer = tempPath(u"Exports"_s);
    // Attached before the run starts, so that no early progress is missed.
    QSignalSpy progress(&m_model->exports(), &Exports::progress);
    const QFuture<void> run = m_model->exports().exportYear(year, IncomeBasis::cash);
    EXPECT_TRUE(m_model->exports().running());
    // Asked again while it runs: the same run, no second question.
    m_model->exports().exportYear(year, IncomeBasis::cash);
    // One question from the cancelled export and one from the running export; the repeated call
    // added none.
    EXPECT_EQ(m_prompts.size(), 2);
    await(run);

    EXPECT_FALSE(m_model->exports().running());
    ASSERT_TRUE(m_model->screenState().lastBundle());
    EXPECT_EQ(*m_model->screenState().lastBundle(), tempPath(u"Exports/Vorra 2025-26 kaveri-studio.zip"_s));
    EXPECT_TRUE(QFileInfo(*m_model->screenState().lastBundle()).isFile());
    EXPECT_EQ(m_revealed, QStringList({ *m_model->screenState().lastBundle() }));
    // Its message waits for the one the person's issuing showed to go.
    EXPECT_EQ(toastText(), u"Issued INV/25-26/001"_s);
    // Moves the toast's time on instead of sleeping, so the first message hides and the queued one
    // follows.
    advance(Toast::kHideAfterMs);
    // The PDF is the invoice issued above. Missing receipts are reported without failing the
    // export.
    EXPECT_EQ(toastText(), u"Saved 1 PDF, 0 receipts and 8 files · 2 receipt files missing"_s);
    EXPECT_EQ(toastSymbol(), u"shippingbox"_s);
    ASSERT_GE(progress.count(), 2);
    EXPECT_EQ(progress.last().at(0), progress.last().at(1)); // ends at the whole
    // The folder the zip was made from stays beside it.
    EXPECT_TRUE(QFileInfo::exists(tempPath(u"Exports/Vorra 2025-26 kaveri-studio/Invoices"_s)));
    (void)invoice;
}

TEST_F(DocumentModelTest, FailedBundleKeepsTheLastOne)
{
    // Stands for an earlier export, which a failed one must neither clear nor replace.
    m_model->screenState().setLastBundle(u"/earlier.zip"_s);
    // A folder below a plain file can never be made.
    write(tempPath(u"blocker"_s), "x");
    m_folderAnswer = tempPath(u"blocker/Exports"_s);
    await(m_model->exports().exportYear({ 2025, 4 }, IncomeBasis::accrual));
    EXPECT_TRUE(toastText().startsWith(u"Export failed: "_s)) << toastText().toStdString();
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    EXPECT_EQ(m_model->screenState().lastBundle(), u"/earlier.zip"_s);
    EXPECT_TRUE(m_revealed.isEmpty());
}

TEST_F(DocumentModelTest, CSVIsWrittenWhereTheUserChoseOrTheReasonShown)
{
    CSV table({ u"Name"_s, u"Amount"_s });
    table.add({ u"Rent"_s, u"100"_s });
    // No save answer yet: the name and type are offered, then the cancelled dialog ends it
    // silently.
    m_model->exports().exportCSV(table, u"Spending.csv"_s);
    EXPECT_EQ(m_proposedNames, QStringList({ u"Spending.csv"_s }));
    EXPECT_EQ(m_offeredTypes, FileTypes({ FileType::commaSeparatedText() }));
    EXPECT_FALSE(m_model->toast().current());

    m_saveAnswer = tempPath(u"spend.csv"_s);
    m_model->exports().exportCSV(table, u"Spending.csv"_s);
    EXPECT_EQ(toastText(), u"Saved spend.csv"_s);
    EXPECT_EQ(toastSymbol(), u"tablecells"_s);
    QFile written(*m_saveAnswer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared as raw bytes, since opening with the Text flag would turn CR LF into LF and hide
    // the line endings. The byte order mark comes once, before the header.
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBFName,Amount\r\nRent,100\r\n"));

    // The missing folder is not created; the write fails and the reason is shown.
    m_saveAnswer = tempPath(u"no such folder/spend.csv"_s);
    m_model->exports().exportCSV(table, u"Spending.csv"_s);
    EXPECT_EQ(toastText(), u"No such file or directory"_s); // the system's reason
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
}

/*
 * Checks which folder the books live in and what the person is told when that changes: the folder
 * renamed, removed or made unwritable outside the program, the books moved on request, or the
 * sample books opened and left. Tests that span a restart end the model, read the folder with a
 * LibraryStore of their own, and open a second AppModel to see what it finds and tells. What
 * passes from one model to the next lies in the library folder and in QSettings, so the fixture
 * clears both between rounds. Time is a ManualScheduler's, so a delayed save runs when a test
 * advances it.
 */
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/IncomingFiles.h"
#include "AppModel/PDFArchive.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/SettingsActions.h"
#include "AppModel/StatementImport.h"
#include "ExpenseTestSupport.h"

#include "VorraCore/Receipts/ReceiptPictures.h"
#include "support/BooksBuilder.h"

#include <QSettings>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// moveLibrary remembers the chosen folder under this key, and the tests read it to see whether a
// move was kept.
const QString kLibraryPathKey = u"libraryPath"_s;

} // namespace

// Adds to ModelTest what folder tests need: rounds that start over within one test, a disk that
// refuses writes, and books with a receipt on disk.
class LibraryFoldersTest : public ModelTest {
protected:
    // The settings outlive the test's temporary folder. Left in place, they would lead the next
    // test's model to a folder that is gone.
    void TearDown() override
    {
        QSettings().remove(kLibraryPathKey);
        QSettings().remove(u"movedBooks"_s);
    }

    // A model over no library yet, nothing left of the last round's folders and what a start
    // remembered of them.
    void startAfresh(const QString& moved)
    {
        // The model goes before its folders: it finishes its pending archives as it ends, and
        // these would put files back into what was just removed.
        m_model.reset();
        // A round may have left the folder unwritable, and nothing could then be removed from it.
        // Where the folder is gone this fails without harm.
        QFile::setPermissions(libraryPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(libraryPath()); // a link first, so that nothing is removed through it
        // A folder that does not exist counts as removed, so one list serves every kind of round.
        for (const QString& folder : QStringList { libraryPath(), moved } + savedFolders())
            ASSERT_TRUE(QDir(folder).removeRecursively());
        QSettings().remove(u"movedBooks"_s);
        // A clock of its own: what the last round's model left to run went with it.
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(libraryPath(), m_scheduler);
    }

    // The folders made for books whose library folder was removed.
    QStringList savedFolders() const
    {
        QStringList folders;
        // entryList gives bare names, so each is joined to the temporary folder's path again.
        for (const QString& name : QDir(tempPath(QString())).entryList({ u"Library (saved *)"_s }, QDir::Dirs))
            folders.append(tempPath(name));
        return folders;
    }
    // Empty when no such folder was made, as in the rounds that do not remove the library.
    QString savedFolder() const { return savedFolders().value(0); }

    // Writes of this process fail as on a full disk, for as long as the value lives: a folder made
    // unwritable keeps the system's administrator out only so.
    class FullDisk {
    public:
        FullDisk()
        {
            // Both limits are kept, to be put back when the value ends.
            getrlimit(RLIMIT_FSIZE, &m_previous);
            // A write beyond the limit raises SIGXFSZ, which would end the test program. With the
            // signal ignored, the write fails with an error that the program under test can
            // report.
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = m_previous;
            // At 0 no file can grow by a single byte. The hard limit stays as it was, since a
            // process without special rights could not raise it again afterwards.
            limited.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FullDisk()
        {
            // The limit is lifted before the signal gets its handler back: the other way round, a
            // write in between could end the process.
            setrlimit(RLIMIT_FSIZE, &m_previous);
            std::signal(SIGXFSZ, m_previousHandler);
        }

    private:
        rlimit m_previous {};
        void (*m_previousHandler)(int) = nullptr;
    };
    // Optional, so that a row can start the full disk in the middle of a round and the round can
    // end it. A test that stops early ends it with the fixture.
    std::optional<FullDisk> m_unwritable;

    // Books with one expense and its receipt file, loaded and on disk.
    void loadBooksWithAReceipt()
    {
        m_model->load();
        Expense expense = expenseOf(u"Cab"_s, Day(2025, 6, 1), 100);
        // The file is put into the library folder first, and the expense then takes the attachment
        // that names it there.
        expense.attachments.append(m_model->books().store().importReceipt(
            writeFile(tempPath(u"cab.pdf"_s), "%PDF-1.4 cab"), expense.date, expense.vendor));
        m_model->books().changeLib([&](Library& lib) { lib.expenses.append(expense); });
        // Saved at once, so that a folder changed from outside already holds books and receipt.
        m_model->saveNow();
    }
};

// The library folder renamed, renamed with a link left at its old path, removed, or made unwritable
// while the books are open, followed by a change saved in its time or by a quit at once: where the
// books are written and their receipts lie, what is told then, and what the next start opens and
// tells (once). Nothing is ever made at the old path; the program's own lock is never another's.
TEST_F(LibraryFoldersTest, TheBooksAreWrittenWhereTheLibraryIs)
{
    // AppModel::libraryFolder() starts from this variable, so the next start below is sent to the
    // old path and has to find the way from there.
    const ScopedVariable named("VORRA_LIBRARY_DIR", libraryPath());
    const QString moved = tempPath(u"Moved"_s);
    const auto quotedPath = [](const QString& path) { return u"\u201C"_s + path + u"\u201D"_s; };
    // The folder made for the books plays no part in this text; the parameter is there so that all
    // texts share one type.
    const auto movedTold = [&](const QString&) {
        return u"The library folder was moved outside Vorra to "_s + quotedPath(moved)
            + u", so your books are saved there now, with everything filed in it."_s;
    };
    const auto movedToldNext = [&](const QString&) {
        return u"While your books were open, their library folder was moved outside Vorra from "_s
            + quotedPath(libraryPath()) + u" to "_s + quotedPath(moved)
            + u", so they were saved there, with everything filed in it."_s;
    };
    const QString receiptsLeft = u" The receipts they name were in the folder removed, and are not in the new one."_s;
    const auto removedTold = [&](const QString& saved) {
        return u"The library folder "_s + quotedPath(libraryPath())
            + u" was removed outside Vorra, so your books were saved in a new folder, "_s + quotedPath(saved) + u"."_s
            + receiptsLeft;
    };
    const auto removedToldNext = [&](const QString& saved) {
        return u"While your books were open, their library folder "_s + quotedPath(libraryPath())
            + u" was removed outside Vorra, so they were saved in a new folder, "_s + quotedPath(saved) + u"."_s
            + receiptsLeft;
    };
    // Stands for no message, and in the unwritable row also for no folder: an empty writtenTo
    // means that the books were written nowhere.
    const auto nothing = [](const QString&) { return QString(); };
    const struct {
        const char* what;
        // Done behind the open model's back; false when the change itself failed, which stops the
        // test.
        std::function<bool()> outside;
        // Where the books are written (empty: nowhere), given the folder made for them.
        std::function<QString(const QString& saved)> writtenTo;
        // Whether the receipt's file lies in the folder the books were written to. It does not
        // where the folder was removed, since the new one holds the books alone.
        bool receiptsBeside;
        bool oldPathLeft; // what the person left at the old path (a link, the folder itself)
        // What the open model says after its save; toldNext is what the following start says of
        // the same event.
        std::function<QString(const QString& saved)> told;
        std::function<QString(const QString& saved)> toldNext;
    } rows[] = {
        { "renamed", [&] { return QDir().rename(libraryPath(), moved); }, [&](const QString&) { return moved; }, true,
            false, movedTold, movedToldNext },
        { "renamed, a link left at the old path",
            [&] { return QDir().rename(libraryPath(), moved) && QFile::link(moved, libraryPath()); },
            [&](const QString&) { return libraryPath(); }, true, true, nothing, nothing },
        { "removed", [&] { return QDir(libraryPath()).removeRecursively(); },
            [](const QString& saved) { return saved; }, false, false, removedTold, removedToldNext },
        { "made unwritable",
            [&] {
                // Built in place: a temporary FullDisk would lift the limit again as it went. It
                // comes on top of the permissions, which do not hold back an administrator.
                m_unwritable.emplace();
                return QFile::setPermissions(libraryPath(), QFile::ReadOwner | QFile::ExeOwner);
            },
            nothing, true, true, nothing, nothing },
    };
    for (const auto& row : rows) {
        for (const bool quitAtOnce : { false, true }) {
            SCOPED_TRACE(std::string(row.what) + (quitAtOnce ? ", a quit at once" : ", a change"));
            startAfresh(moved);
            loadBooksWithAReceipt();
            // A copy, because its attachment is looked up after the model is gone.
            const Expense kept = m_model->books().lib().expenses.first();
            Expense cab = expenseOf(u"Cab"_s, Day(2025, 6, 2), 300);
            // The disk now holds two expenses. The delete below makes it one if its save arrives
            // and leaves two if it does not, which is how the counts further down tell the cases
            // apart.
            m_model->books().changeLib([&](Library& lib) { lib.expenses.append(cab); });
            m_model->saveNow();
            // Messages from the preparation are cleared, so that the log starts with what follows
            // the change.
            m_model->toast().dismiss();
            ToastLog toasts(m_model->toast());

            ASSERT_TRUE(row.outside());
            ExpenseActions::deleteExpense(*m_model, cab.id);
            if (quitAtOnce) {
                // Saves without any time passing, as a quit does.
                m_model->saveNow();
            } else {
                // The delayed save runs when the clock reaches this point, and not before.
                advance(AppModel::kSaveDelayMs);
                // Every message's time runs out, the delete's and what the save told after it.
                for (int turn = 0; turn < 4; ++turn)
                    advance(Toast::kHideAfterWithActionMs * 4);
            }
            // Read before the model goes, as it is the model's own state.
            const std::optional<QString> saveError = m_model->books().saveError();
            // The model ends while writes still fail; with the limit lifted first, something
            // written at its end could hide the failure.
            m_model.reset();
            m_unwritable.reset();

            const QString saved = savedFolder();
            const QString written = row.writtenTo(saved);
            // This follows a link, so the row with a link left counts as present because its
            // target is there.
            EXPECT_EQ(QFileInfo::exists(libraryPath()), row.oldPathLeft);
            const std::optional<Library> onDisk = LibraryStore(written.isEmpty() ? libraryPath() : written).load();
            ASSERT_TRUE(onDisk);
            EXPECT_EQ(onDisk->expenses.size(), written.isEmpty() ? 2 : 1);
            // An error is kept exactly when the books were written nowhere; following a renamed
            // folder or making a new one is no error.
            EXPECT_EQ(saveError.has_value(), written.isEmpty());
            if (saveError) {
                EXPECT_TRUE(saveError->startsWith(u"Vorra couldn\u2019t save: "_s)) << saveError->toStdString();
            }
            if (!written.isEmpty()) {
                // Looked for within the folder the books were written to, since an attachment
                // holds a path relative to its library.
                EXPECT_EQ(QFile::exists(*LibraryStore(written).url(kept.attachments.first())), row.receiptsBeside);
                // After a quit at once no time passed for messages to be shown, so that case is
                // left to the next start below.
                if (!quitAtOnce && !row.told(saved).isEmpty()) {
                    EXPECT_EQ(toasts.texts().count(row.told(saved)), 1) << toasts.texts().join(u" | "_s).toStdString();
                }
            }
            // At most one folder is made for the books, however many saves follow the removal.
            EXPECT_LE(savedFolders().size(), 1);

            // The next start opens the books where they were written, and tells once where they went.
            for (const QString& next : { row.toldNext(saved), QString() }) {
                // Each start ends with its turn of the loop, which frees the folder for the next.
                // The second turn expects no message, as the first has told it.
                AppModel start(AppModel::libraryFolder(), std::make_shared<ManualScheduler>());
                ToastLog told(start.toast());
                start.load();
                ASSERT_TRUE(start.books().loaded());
                // Canonical paths are compared, because the store may have opened the folder
                // through the link left at the old path.
                EXPECT_EQ(QFileInfo(start.books().store().folder()).canonicalFilePath(),
                    QFileInfo(written.isEmpty() ? libraryPath() : written).canonicalFilePath());
                EXPECT_EQ(start.books().lib().expenses.size(), written.isEmpty() ? 2 : 1);
                EXPECT_EQ(told.texts(), next.isEmpty() ? QStringList() : QStringList { next });
            }
        }
    }
}

// Whatever comes into the library folder or is written into it after the folder was renamed outside
// Vorra, before any save has followed it, goes into the folder where it lies now, as the books do,
// whichever way it comes: the file lands there, the books name it there, nothing is made at the old
// path, and the save then writes the books beside it.
TEST_F(LibraryFoldersTest, WhatComesInAfterARenameGoesWhereTheFolderIs)
{
    const QString moved = tempPath(u"Moved"_s);
    const QByteArray lotus = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500);
    const auto incoming = [&](const QString& name, const QByteArray& bytes) {
        return writeFile(tempPath(u"incoming/"_s + name), bytes);
    };
    // Asked anew each time, since what comes in changes the expenses while a way runs.
    const auto newest = [this] { return m_model->books().lib().expenses.last(); };
    const auto cab = [this] { return m_model->books().lib().expenses.first(); };
    // Asks books read back from disk whether an expense has an attachment stored under this path.
    const auto names = [](const Library& books, const QString& stored) {
        return std::any_of(books.expenses.cbegin(), books.expenses.cend(), [&](const Expense& expense) {
            return std::any_of(expense.attachments.cbegin(), expense.attachments.cend(),
                [&](const Attachment& attachment) { return attachment.path == stored; });
        });
    };
    const struct {
        const char* way;
        // Brings it in; the stored path of the file it put in the folder.
        std::function<QString()> bringIn;
        // What the books saved then hold of it.
        std::function<bool(const Library& books, const QString& landed)> held;
    } ways[] = {
        { "a receipt handed over by the desktop",
            [&] {
                EXPECT_TRUE(finishes(IncomingFiles::open(*m_model, { incoming(u"Lotus.pdf"_s, lotus) })));
                return newest().attachments.value(0).path;
            },
            names },
        { "a receipt chosen",
            [&] {
                // Stands in for the file panel and answers with the one file.
                m_model->pickFiles = [&](const FileTypes&) { return QStringList { incoming(u"Lotus.pdf"_s, lotus) }; };
                // The spy is there before the choosing, so that no change is missed. The reading
                // goes on after chooseReceipts returns, and its end is known by the second
                // expense, which joins the cab.
                QSignalSpy scanning(&m_model->screenState(), &ScreenState::scanningChanged);
                ReceiptIntake::chooseReceipts(*m_model);
                while (m_model->books().lib().expenses.size() < 2)
                    EXPECT_TRUE(scanning.wait(kPatientMs));
                return newest().attachments.value(0).path;
            },
            names },
        { "a receipt dropped on an expense",
            [&] {
                EXPECT_TRUE(
                    finishes(ReceiptIntake::addReceipts(*m_model, { incoming(u"Lotus.pdf"_s, lotus) }, cab().id)));
                // The cab had one receipt, so the dropped one is its second. held checks that no
                // expense was made for it.
                return cab().attachments.value(1).path;
            },
            [&](const Library& books, const QString& landed) {
                return books.expenses.size() == 1 && books.expenses.first().attachments.size() == 2
                    && names(books, landed);
            } },
        { "a receipt filed before, handed over again",
            [&] {
                // The same bytes that loadBooksWithAReceipt filed, under another name. They are
                // known by their content: no second expense appears, and the path looked for is
                // that of the first filing.
                EXPECT_TRUE(finishes(IncomingFiles::open(*m_model, { incoming(u"again.pdf"_s, "%PDF-1.4 cab") })));
                return cab().attachments.value(0).path;
            },
            [&](const Library& books, const QString& landed) {
                return books.expenses.size() == 1 && names(books, landed);
            } },
        { "a statement imported",
            [&] {
                EXPECT_TRUE(finishes(StatementImport::importStatements(
                    *m_model, { QStringLiteral(VORRA_TEST_DATA) + u"/statements/icici-withdrawal-deposit.csv"_s })));
                // An import is held in the books and not as a file of its own, so the books' file
                // stands for what landed.
                return u"vorra.json"_s;
            },
            [](const Library& books, const QString&) { return !books.transactions.isEmpty(); } },
        { "an invoice's PDF archived",
            [&] {
                Document invoice = DocumentActions::newDocument(
                    *m_model, DocKind::invoice, m_model->books().lib().clients.first().id);
                invoice.lines = { Line(u"Design work"_s, 1000, 150000, 1800) };
                // The line has to be in the books before the issue, which refuses a document
                // without lines.
                DocumentActions::update(*m_model, invoice);
                DocumentActions::issue(*m_model, invoice.id);
                // The PDF is written by a worker, and the test looks for the file as soon as this
                // returns.
                m_model->pdfArchive().waitForPending();
                // Read again from the books: the copy above is still the draft, without the number
                // that the file's name is made of.
                const Document issued = *m_model->books().lib().document(invoice.id);
                return u"Invoices/"_s + m_model->books().lib().fy(issued.issueDate).label() + u'/'
                    + DocumentActions::pdfName(*m_model, issued);
            },
            [](const Library& books, const QString&) { return books.documents.first().state == DocState::issued; } },
        { "the logo set",
            [&] {
                // These bytes are no picture, which does not matter here: the logo's file is
                // copied as it is.
                SettingsActions::setLogo(*m_model, incoming(u"Brand.png"_s, "a logo"));
                return u"Assets/logo.png"_s;
            },
            [](const Library& books, const QString& landed) { return books.business.logoFile == landed; } },
        { "a receipt removed into Removed",
            [&] {
                // Copied before the removal, after which the expense no longer names it.
                const Attachment filed = cab().attachments.first();
                ReceiptIntake::removeAttachment(*m_model, filed, cab().id);
                return u"Removed/"_s + QFileInfo(filed.path).fileName();
            },
            [](const Library& books, const QString&) { return books.expenses.first().attachments.isEmpty(); } },
    };
    for (const auto& way : ways) {
        for (const bool linkLeft : { false, true }) {
            SCOPED_TRACE(
                std::string(way.way) + (linkLeft ? ", the folder renamed with a link left" : ", the folder renamed"));
            startAfresh(moved);
            // Written before the model loads, so that it opens books that already have the client
            // the invoice needs.
            LibraryStore(libraryPath())
                .save(BooksBuilder().client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s }).build());
            loadBooksWithAReceipt();
            m_model->screenState().setSheet(std::nullopt);
            // No time passes and nothing is saved from here until the file comes in, so bringing
            // it in has to find the renamed folder by itself.
            ASSERT_TRUE(QDir().rename(libraryPath(), moved));
            ASSERT_TRUE(!linkLeft || QFile::link(moved, libraryPath()));

            const QString landed = way.bringIn();
            EXPECT_EQ(m_model->books().saveError(), std::nullopt);
            EXPECT_TRUE(QFileInfo(moved + u'/' + landed).isFile()) << landed.toStdString();
            // Nothing was made at the old path: it is gone, or the link the person left.
            EXPECT_EQ(QFileInfo(libraryPath()).isSymLink(), linkLeft);
            EXPECT_EQ(QFileInfo::exists(libraryPath()), linkLeft);

            m_model->saveNow();
            EXPECT_EQ(m_model->books().saveError(), std::nullopt);
            // The books are then read from disk by a store of the test's own, so nothing the model
            // merely held in memory can pass.
            m_model.reset();
            const std::optional<Library> saved = LibraryStore(moved).load();
            ASSERT_TRUE(saved);
            EXPECT_TRUE(way.held(*saved, landed));
            EXPECT_TRUE(QFileInfo(moved + u'/' + landed).isFile());
            EXPECT_EQ(QFileInfo::exists(libraryPath()), linkLeft);
        }
    }
}

TEST_F(LibraryFoldersTest, MovingTheBooksCopiesThemAndOpensTheCopy)
{
    loadBooksWithAReceipt();
    QString prompt;
    std::optional<QString> answer;
    // Captures the answer by reference: empty it stands for a cancelled panel, and the test fills
    // it in later.
    m_model->pickFolder = [&](const QString& asked) {
        prompt = asked;
        return answer;
    };
    ToastLog toasts(m_model->toast());

    m_model->moveLibrary(); // cancelled
    EXPECT_EQ(prompt, u"Choose where Vorra keeps your books"_s);
    EXPECT_TRUE(toasts.texts().isEmpty());
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());

    QDir().mkpath(tempPath(u"Accounts"_s));
    // The slash at the end must not show: the message still names Accounts, and the path
    // remembered has a single slash before Vorra Library.
    answer = tempPath(u"Accounts/"_s);
    // Not saved yet. The edit has to reach the old folder and the copy alike, so the move must
    // save before it copies.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Just typed"_s; });
    m_model->moveLibrary();
    const QString moved = tempPath(u"Accounts/Vorra Library"_s);
    EXPECT_EQ(toasts.last(), u"Books moved to Accounts"_s);
    EXPECT_EQ(m_model->toast().current()->symbol, u"folder"_s);
    // Remembered for the next start, which would otherwise open the folder left behind.
    EXPECT_EQ(QSettings().value(kLibraryPathKey).toString(), moved);
    EXPECT_EQ(m_model->books().store().folder(), moved);
    EXPECT_EQ(m_model->books().lib().business.name, u"Just typed"_s);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_TRUE(
        QFile::exists(*m_model->books().store().url(m_model->books().lib().expenses.first().attachments.first())));
    // The old folder keeps its books and files.
    EXPECT_EQ(libraryOnDisk()->business.name, u"Just typed"_s);
    EXPECT_TRUE(
        QFile::exists(*LibraryStore(libraryPath()).url(m_model->books().lib().expenses.first().attachments.first())));

    // Into the same folder again: that is the library folder itself now.
    m_model->moveLibrary();
    // The answer is still Accounts, and the Vorra Library in it is where the books now are, so the
    // move would copy the folder onto itself.
    EXPECT_EQ(toasts.last(), u"Vorra couldn’t move the books: that folder is inside the library folder."_s);
    EXPECT_EQ(m_model->toast().current()->symbol, u"exclamationmark.triangle"_s);
    EXPECT_EQ(m_model->books().store().folder(), moved);

    // The books moved to are held now; the folder left is free for another program.
    AppModel late(moved, m_scheduler);
    // A second model on the same folder does not load while the first holds it.
    late.load();
    EXPECT_FALSE(late.books().loaded());
    AppModel other(libraryPath(), m_scheduler);
    // This one loads because the move gave up its hold on the old folder.
    other.load();
    EXPECT_TRUE(other.books().loaded());
}

TEST_F(LibraryFoldersTest, AMoveThatCannotCopyOrSaveChangesNothing)
{
    loadBooksWithAReceipt();
    // A Receipts folder is already there, where the move would put its own. The move refuses
    // rather than mixing the two.
    QDir().mkpath(tempPath(u"Busy/Vorra Library/Receipts"_s));
    m_model->pickFolder = [this](const QString&) { return std::optional(tempPath(u"Busy"_s)); };
    m_model->moveLibrary();
    const QString text = m_model->toast().current()->text;
    EXPECT_TRUE(text.startsWith(u"Vorra couldn’t save: “"_s) && text.endsWith(u"” already exists in that folder."_s))
        << text.toStdString();
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());
    // With nothing remembered, the next start still opens the old folder.
    EXPECT_FALSE(QSettings().contains(kLibraryPathKey));

    // Books that cannot be saved are not left behind: nothing is copied.
    writeFile(tempPath(u"blocker"_s), "a file");
    // The parent is a plain file, so the folder cannot be made and each save fails, even for an
    // administrator.
    m_model->load(tempPath(u"blocker/Library"_s));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Unsaved"_s; });
    m_model->pickFolder = [this](const QString&) { return std::optional(tempPath(u"Elsewhere"_s)); };
    m_model->moveLibrary();
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_EQ(m_model->toast().current()->text, *m_model->books().saveError());
    // The save comes before the copying, so its failure stops the move before any folder is made.
    EXPECT_FALSE(QDir(tempPath(u"Elsewhere"_s)).exists());
    EXPECT_EQ(m_model->books().store().folder(), tempPath(u"blocker/Library"_s));
    EXPECT_FALSE(QSettings().contains(kLibraryPathKey));
}

TEST_F(LibraryFoldersTest, TheLogoIsCopiedIntoAssets)
{
    m_model->load();
    // The stored name is logo with the chosen file's ending in lower case, or png where it has
    // none.
    const struct {
        QString chosen;
        QString stored;
    } cases[] = {
        { u"Brand.PNG"_s, u"Assets/logo.png"_s },
        { u"photo.heic"_s, u"Assets/logo.heic"_s },
        { u"logo"_s, u"Assets/logo.png"_s },
    };
    for (const auto& row : cases) {
        // Different bytes for each row: the third is stored as logo.png like the first, and
        // reading it back shows that it replaced the first.
        const QByteArray bytes = row.chosen.toUtf8() + " bytes";
        SettingsActions::setLogo(*m_model, writeFile(tempPath(u"picked/"_s + row.chosen), bytes));
        EXPECT_EQ(m_model->books().lib().business.logoFile, row.stored);
        QFile logo(m_model->books().store().folder() + u"/"_s + row.stored);
        ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
        EXPECT_EQ(logo.readAll(), bytes);
    }
    EXPECT_FALSE(m_model->toast().current());
    // Nothing but the logos is left in Assets.
    EXPECT_EQ(QDir(m_model->books().store().assetsFolder()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { u"logo.heic"_s, u"logo.png"_s }));

    // The stored logo chosen again stays; a file that cannot be copied leaves the logo as it was.
    const QString stored = m_model->books().store().assetsFolder() + u"/logo.png"_s;
    // Source and target are one file here, so clearing the target before copying would lose the
    // logo.
    SettingsActions::setLogo(*m_model, stored);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFileInfo(stored).size() > 0);
    SettingsActions::setLogo(*m_model, tempPath(u"picked/missing.png"_s));
    EXPECT_EQ(m_model->toast().current()->text, u"That image couldn’t be copied."_s);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFileInfo(stored).size() > 0);

    // Clears the name in the books and leaves the file in Assets.
    SettingsActions::setLogo(*m_model, std::nullopt);
    EXPECT_FALSE(m_model->books().lib().business.logoFile);
    EXPECT_TRUE(QFile::exists(stored));
}

TEST_F(LibraryFoldersTest, LeavingTheSampleBooksOpensTheOwnBooks)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    for (const bool onboarded : { false, true }) {
        Library own;
        own.onboarded = onboarded;
        own.business.name = u"Own"_s;
        // Written straight to disk, so the own books are there before the model is asked to go
        // back to them.
        LibraryStore(libraryPath()).save(own);
        m_model->load(tempPath(u"Sample books"_s));
        // Marked by hand, with no sample built: leaving goes by this mark and needs no real sample
        // books.
        m_model->books().setIsSample(true);
        // Cleared so that a sheet seen afterwards was set by leaving, which welcomes the person if
        // the own books were not set up yet.
        m_model->screenState().setSheet(std::nullopt);
        m_model->leaveSample();
        EXPECT_FALSE(m_model->books().isSample());
        EXPECT_EQ(m_model->books().store().folder(), libraryPath());
        EXPECT_EQ(m_model->books().lib().business.name, u"Own"_s);
        EXPECT_EQ(m_model->screenState().sheet(), onboarded ? std::nullopt : std::optional(Sheet::onboarding()));
    }
}

// The person's own folder renamed while the sample books are shown, with or without a link left at
// its path: leaving the sample books, by asking to or by a receipt handed over, opens the own books
// where the folder lies now, found by its identity, never new books at the old path; a rename with no
// link is told as a rename is, at once and once more at the next start, which opens them there.
TEST_F(LibraryFoldersTest, LeavingTheSampleBooksFollowsTheOwnFolderRenamed)
{
    const ScopedVariable named("VORRA_LIBRARY_DIR", libraryPath());
    const QString moved = tempPath(u"Moved"_s);
    const QByteArray lotus = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500);
    const auto quotedPath = [](const QString& path) { return u"\u201C"_s + path + u"\u201D"_s; };
    const struct {
        const char* way;
        std::function<void()> leave;
        // One is the cab already in the own books; the receipt handed over adds the second, which
        // shows that it went there and not into the sample.
        qsizetype expenses; // the own books' afterwards
    } ways[] = {
        { "left by asking", [&] { m_model->leaveSample(); }, 1 },
        { "left for a receipt handed over",
            [&] {
                EXPECT_TRUE(finishes(IncomingFiles::open(*m_model, { writeFile(tempPath(u"Lotus.pdf"_s), lotus) })));
            },
            2 },
    };
    for (const auto& way : ways) {
        for (const bool linkLeft : { false, true }) {
            SCOPED_TRACE(std::string(way.way) + (linkLeft ? ", a link left" : ""));
            startAfresh(moved);
            loadBooksWithAReceipt();
            // Marked as set up, so that leaving the sample does not put the welcome over the
            // window.
            m_model->books().changeLib([](Library& lib) { lib.onboarded = true; });
            m_model->openSample();
            ASSERT_TRUE(m_model->books().isSample());
            // The model has the sample books open at this moment, so the change happens to a
            // folder it is not working in.
            ASSERT_TRUE(QDir().rename(libraryPath(), moved));
            ASSERT_TRUE(!linkLeft || QFile::link(moved, libraryPath()));
            ToastLog toasts(m_model->toast());

            way.leave();
            EXPECT_FALSE(m_model->books().isSample());
            ASSERT_TRUE(m_model->books().loaded());
            const QString now = QFileInfo(moved).canonicalFilePath();
            // Without a link the store takes the folder's real path; with one, the old path still
            // leads there and is kept.
            EXPECT_EQ(m_model->books().store().folder(), linkLeft ? libraryPath() : now);
            EXPECT_EQ(m_model->books().lib().expenses.size(), way.expenses);
            for (const Expense& expense : m_model->books().lib().expenses) {
                // Checked under the new path for each expense, the receipt handed over included.
                EXPECT_TRUE(QFileInfo(moved + u'/' + expense.attachments.value(0).path).isFile());
            }
            EXPECT_EQ(QFileInfo::exists(libraryPath()), linkLeft);
            const QString told = u"The library folder was moved outside Vorra to "_s + quotedPath(now)
                + u", so your books are saved there now, with everything filed in it."_s;
            // With a link left the old path still works, so there is nothing to tell.
            EXPECT_EQ(toasts.texts().count(told), linkLeft ? 0 : 1) << toasts.texts().join(u" | "_s).toStdString();

            // A change made after the return, to see that later saves go to the renamed folder
            // too.
            m_model->books().changeLib([](Library& lib) { lib.business.name = u"Own, after the sample"_s; });
            m_model->saveNow();
            m_model.reset();
            EXPECT_EQ(LibraryStore(moved).load()->business.name, u"Own, after the sample"_s);
            EXPECT_EQ(QFileInfo::exists(libraryPath()), linkLeft);

            const QString toldNext = u"While your books were open, their library folder was moved outside Vorra from "_s
                + quotedPath(libraryPath()) + u" to "_s + quotedPath(now)
                + u", so they were saved there, with everything filed in it."_s;
            // The variable still names the old path, so this start has to find the moved folder
            // from what the last model remembered.
            AppModel start(AppModel::libraryFolder(), std::make_shared<ManualScheduler>());
            ToastLog toldAtStart(start.toast());
            start.load();
            ASSERT_TRUE(start.books().loaded());
            EXPECT_EQ(QFileInfo(start.books().store().folder()).canonicalFilePath(), now);
            EXPECT_EQ(start.books().lib().business.name, u"Own, after the sample"_s);
            EXPECT_EQ(toldAtStart.texts(), linkLeft ? QStringList() : QStringList { toldNext });
        }
    }
}

TEST_F(LibraryFoldersTest, OpeningTheSampleBooksBuildsThemAfreshBesideTheOwnBooks)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    loadBooksWithAReceipt();
    const QString sample = tempPath(u"Sample books"_s);
    // The sample's folder lies beside the library folder that the variable names, so it stays
    // within the test's temporary folder.
    ASSERT_EQ(AppModel::sampleFolder(), sample);
    // Left unsaved, to see below that opening the sample saves the own books first.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Own, just typed"_s; });
    // Selection, screen and sheet are all set to something, so that the checks below show each of
    // them reset.
    m_model->selection().setSelectedExpense(m_model->books().lib().expenses.first().id);
    m_model->screenState().setScreen(Screen::bank);
    m_model->screenState().setSheet(Sheet::rates());

    m_model->openSample();
    EXPECT_TRUE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().store().folder(), sample);
    EXPECT_EQ(m_model->screenState().screen(), Screen::vorra);
    EXPECT_FALSE(m_model->screenState().sheet());
    EXPECT_FALSE(m_model->selection().selectedExpense());
    EXPECT_FALSE(m_model->books().lib().business.name.isEmpty());
    EXPECT_NE(m_model->books().lib().business.name, u"Own, just typed"_s);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFile::exists(sample + u"/Assets/logo.png"_s));
    // Marks the folder as one that the program built. The next test has a folder of the same name
    // without it, and that one is refused.
    EXPECT_TRUE(QFile::exists(sample + u"/.vorra-sample"_s));
    qsizetype receipts = 0;
    for (const Expense& expense : m_model->books().lib().expenses) {
        for (const Attachment& attachment : expense.attachments) {
            EXPECT_TRUE(QFile::exists(*m_model->books().store().url(attachment)));
            ++receipts;
        }
    }
    // Counted so that the loop above cannot pass by finding no attachments at all.
    EXPECT_EQ(receipts, 2);
    // The own books were saved first, edit and all.
    EXPECT_EQ(libraryOnDisk()->business.name, u"Own, just typed"_s);

    // Again: built from scratch, so what was added the first time is gone.
    writeFile(sample + u"/Receipts/added.pdf"_s, "added");
    // One change in the folder and one in the books: building afresh has to undo both.
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    m_model->openSample();
    EXPECT_FALSE(QFile::exists(sample + u"/Receipts/added.pdf"_s));
    EXPECT_FALSE(m_model->books().lib().expenses.isEmpty());

    m_model->leaveSample();
    EXPECT_EQ(m_model->books().lib().business.name, u"Own, just typed"_s);
    // Leaving closes the sample books without removing their folder.
    EXPECT_TRUE(QDir(sample).exists());
}

TEST_F(LibraryFoldersTest, TheSampleBooksNeverReplaceAFolderOfTheUsers)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    m_model->load();
    // Writing the file makes the folder too, so the sample's place is taken by something the
    // program did not build.
    const QString mine = writeFile(tempPath(u"Sample books/my notes.txt"_s), "mine");
    m_model->openSample();
    EXPECT_EQ(m_model->toast().current()->text, u"A folder named “Sample books” is in the way."_s);
    EXPECT_TRUE(QFile::exists(mine));
    // The refusal comes before anything is switched, so the own books stay open.
    EXPECT_FALSE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());
}

TEST_F(LibraryFoldersTest, OwnBooksThatCannotBeSavedAreNotLeftForTheSampleBooks)
{
    writeFile(tempPath(u"blocker"_s), "a file");
    // The variable names the same folder as the load below, one that cannot be made because its
    // parent is a plain file.
    const ScopedVariable folder("VORRA_LIBRARY_DIR", tempPath(u"blocker/Library"_s));
    m_model->load(tempPath(u"blocker/Library"_s));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Unsaved"_s; });
    m_model->openSample();
    // Opening the sample saves the own books first and stops when that fails. Asserted, as the
    // next line dereferences the error.
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_EQ(m_model->toast().current()->text, *m_model->books().saveError());
    EXPECT_FALSE(m_model->books().isSample());
    // The edit exists in memory alone, so going on to the sample would have lost it.
    EXPECT_EQ(m_model->books().lib().business.name, u"Unsaved"_s);
}

#pragma once

#include "BooksOnDisk.h"
#include "FileType.h"
#include "MailOutcome.h"
#include "OpenBooks.h"
#include "Question.h"
#include "RecordRows.h"
#include "Scheduler.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Export/Reminder.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class BankMatching;
class BookFigures;
class DocumentList;
class ExpenseList;
class LogoCache;
class Exports;
class DocumentFigures;
class PDFArchive;
class QImage;

// The one model of the application: the books as one Library value, the library folder they
// live in, and the interface state that more than one view shares. Every screen, sheet and menu
// command, the self-test and the screenshot mode read its state and call its actions; nothing
// else holds the books. It lives on the main thread and never touches a widget.
class AppModel final : public QObject {
    Q_OBJECT

public:
    // The platform operations the actions need. Each is a replaceable function: the self-test and
    // the screenshot mode put their own in place, the application installs the desktop's dialogs
    // at start-up. The model's own defaults do nothing: pickers answer nothing, confirm says no,
    // mail and reveal report that nothing was handed over, and copying copies nothing.
    // Hands an e-mail with an optional attachment to the mail program, and says whether it took it.
    using Mailer = std::function<MailOutcome(const Reminder::Draft& draft, const std::optional<QString>& attachment)>;
    using Reveal = std::function<void(const QString& path)>;
    // Puts a text on the clipboard, for the user to paste elsewhere.
    using CopyText = std::function<void(const QString& text)>;
    using PickSaveURL = std::function<std::optional<QString>(const QString& proposedName, const FileTypes& types)>;
    using PickFolder = std::function<std::optional<QString>(const QString& prompt)>;
    using PickFiles = std::function<QStringList(const FileTypes& types)>;
    // Asks the question and says whether the person took its button.
    using Confirm = std::function<bool(const Question& question)>;

    static constexpr int kSaveDelayMs = 400;
    // How often a program waiting for books another program holds looks whether they are free.
    static constexpr int kHeldBooksLookMs = 1000;

    // A model over the folder AppModel::libraryFolder() names, with real timers. Nothing is read.
    explicit AppModel(QObject* parent = nullptr);
    // A model over the given folder, driven by the given scheduler (tests drive time with it).
    AppModel(const QString& folder, std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~AppModel() override;

    // The application's model, made on first use on the main thread.
    static AppModel& shared();

    // --- The parts a view reads -----------------------------------------------------------
    // The books open, with their folder and whether they can be changed now.
    OpenBooks& books() { return m_books; }
    const OpenBooks& books() const { return m_books; }
    // What the window shows besides the books: screen, sheet, filters, searches and tabs.
    ScreenState& screenState() { return m_screenState; }
    const ScreenState& screenState() const { return m_screenState; }
    // The records chosen on the screens.
    Selection& selection() { return m_selection; }
    const Selection& selection() const { return m_selection; }

    Toast& toast() { return *m_toast; }
    const Toast& toast() const { return *m_toast; }
    Scheduler& scheduler() { return *m_scheduler; }

    // --- Platform hooks --------------------------------------------------------------------
    Mailer mailer;
    Reveal reveal;
    PickSaveURL pickSaveURL;
    PickFolder pickFolder;
    PickFiles pickFiles;
    Confirm confirm;
    CopyText copyText;
    // Where this program takes the files of a later launch on the books of a folder: written into
    // the lock of the books it holds, so that a launch that reaches them by another path finds it.
    // None (or an empty address): it takes none.
    std::function<QString(const QString& folder)> handOffAddress;
    // How many keys and mouse buttons the person has pressed in the program so far: files that come
    // in move the window to what they made only while none came since the person asked for them.
    // None: nobody is counted, as in the self-test.
    std::function<quint64()> pressesSoFar;

    // --- Location, loading and saving ------------------------------------------------------
    // VORRA_LIBRARY_DIR, else the folder stored under "libraryPath", else the default folder; where
    // its books were saved since, when that folder is gone and they were saved elsewhere while open
    // (rememberBooksMoved).
    static QString libraryFolder();
    // "Sample books" beside VORRA_LIBRARY_DIR or the default folder (never beside a moved library).
    static QString sampleFolder();
    // The locale whose region and currency a new library takes; the machine's unless a test sets one.
    void setLocaleForNewBooks(const QLocale& locale) { m_locale = locale; }

    // Takes the books of the store's folder for this program before anything is read (the launch,
    // before it listens for later launches): the folder of new books is made for it. The program
    // that holds them instead, if any.
    std::optional<LibraryLock::Holder> claimBooks();
    // The folder of the books this program holds, if any: the books open or, while the sample books
    // are shown, the user's own books it goes back to. Later launches on them are its to take.
    std::optional<QString> heldFolder() const;
    // The program is on its way out, or no longer (a quit called off): the locks of the books it
    // holds say so, so that a later launch on them waits for them to come free instead of handing
    // its files over.
    void setLeaving(bool leaving);

    // Reads the books of the current folder, or of the given one (which becomes the store's).
    void load(const std::optional<QString>& folder = std::nullopt);
    // Reads the books of the current folder on a worker, so that the window can be drawn meanwhile
    // over empty books that take no change; `loaded` runs on a later turn of the event loop once
    // the books are in (at once when there is nothing to read).
    void loadInBackground(std::function<void()> loaded);
    // Restarts the 400 ms wait after which the books are written (off the main thread).
    void scheduleSave();
    // Writes the books at once and waits for it; nothing when no library was loaded, or when the
    // books are as they were last loaded or saved.
    void saveNow();
    // Whether the books differ from what was last loaded or saved.
    bool hasUnsavedChanges() const;
    // Whether a write is running on the worker, or waiting for its delay.
    bool saveInFlight() const;
    bool savePending() const;

    // --- Sample books, moving the library, the logo (set with SettingsActions) -------------
    void openSample();
    void leaveSample();
    // Receipts and statements from outside belong in the user's own books, never in the throw-away
    // sample books: while those are shown, goes back to the user's books first, as "Start my own
    // books" does (a sheet over the sample books is closed).
    void leaveSampleForFiles();
    void moveLibrary();
    // The business logo for documents, read again only when its file changed; absent when the
    // business has none or it cannot be read.
    std::optional<QImage> logo() const;
    static void attachSampleReceipts(Library& library, const LibraryStore& store);

    // --- Expenses (the actions on them: ExpenseActions) ------------------------------------
    // The expenses passing the filter and the search, newest first; cached per revision, filter
    // and search text. The rows read the books they were listed from, so holding or copying them
    // costs nothing whatever the number of expenses.
    ExpenseRows sortedExpenses() const;
    // The id of the first expense sortedExpenses() lists, found without making the whole list.
    std::optional<QUuid> firstListedExpense() const;
    qint64 openBankCount() const;

    // --- Documents (the actions on them: DocumentActions) ----------------------------------
    // The documents of the kind passing the filter and the search, in the list's order; cached per
    // revision, kind, filter and search. The rows read the books they were listed from.
    DocumentRows docs() const;
    // The document list as last worked out, for an action that keeps it in step with its change.
    DocumentList& documentList() const { return *m_documentList; }
    // The money of every document of the books (totals, taxable values, balances, and so statuses),
    // by position: worked out once, then only for the documents each change touched.
    const DocumentFigures& documentFigures() const;
    // The counts and figures of the books the screens show (clients' figures, the month's, open bank
    // lines, the bank lines' suggestions), each worked out once per state of the books and shared.
    BookFigures& bookFigures() const { return *m_bookFigures; }

    // The bank's "Match the obvious ones" (BankActions::matchObvious), running on a worker.
    BankMatching& bankMatching() { return *m_bankMatching; }
    // --- Exports ---------------------------------------------------------------------------
    // The year-end bundle and CSV tables, and the bundle being written.
    Exports& exports() { return *m_exports; }
    // The documents' PDFs being written into the library (DocumentActions asks for them); the
    // model waits for them before it leaves the books and when it ends.
    PDFArchive& pdfArchive() { return *m_pdfArchive; }

signals:
    void heldFolderChanged();

private:
    struct SaveOutcome {
        quint64 sequence = 0;
        BooksWritten written;
    };

    // Takes the lock and looks for the books before reading them: the books, with what stands in
    // the way of reading them, when that is already known.
    struct LoadOutcome;
    std::optional<LoadOutcome> beginLoad(const std::optional<QString>& folder);
    static LoadOutcome readBooks(const LibraryStore& store);
    void finishLoad(LoadOutcome outcome);
    void installInertHooks();
    void applyNewLibraryDefaults(Library& library) const;
    void startBackgroundSave();
    void finishBackgroundSave(const SaveOutcome& outcome);
    // Takes the lock of the store's folder, letting go of the books held before (but for the
    // user's own books while the sample books are shown); the program that holds it instead, if any.
    std::optional<LibraryLock::Holder> lockBooks();
    // While another program holds the books: looks now and then whether it has let go of them.
    void watchHeldBooks();
    void noteHeldFolder();
    // The next write of the books, after checking that this program still holds their folder.
    BooksWrite nextWrite();
    // Where the library folder lies now, when its path no longer leads to it: the store goes over
    // the folder moved, or over a new folder for the books of one removed, and the next save tells.
    void followLibraryFolder();
    // The books of the library folder at `from` are saved in `to` now: a start that finds `from`
    // gone opens them there. And books saved into a folder are its own again.
    static void rememberBooksMoved(const QString& from, const QString& to);
    static void forgetBooksMovedFrom(const QString& folder);
    // The books of the library folder at `from` are in `to` now, as `text` tells: a start that finds
    // `from` gone opens them there, and the text is shown in its turn, offering to show the folder.
    void tellFolderChanged(const QString& from, const QString& to, const QString& text);
    void recordWrite(const BooksWritten& written);

    std::shared_ptr<Scheduler> m_scheduler;
    // The thread of work the user does not wait for, at a low priority.
    std::unique_ptr<QThreadPool> m_background;
    Toast* m_toast = nullptr;
    QLocale m_locale = QLocale::system();

    OpenBooks m_books;
    ScreenState m_screenState;
    Selection m_selection;
    quint64 m_loadSequence = 0;
    BooksOnDisk m_disk;
    // The user's own books, held while the sample books are shown: a launch on them comes here,
    // and leaving the sample books finds them as they were left.
    LibraryLock m_ownBooks;
    std::optional<LibraryStore> m_ownStore;
    std::optional<QString> m_heldFolder;
    Scheduler::Handle m_heldWatch = 0;
    bool m_leaving = false;

    // Saving: the pending debounce, the write running on the worker, and whether another write
    // was asked for while it ran.
    Scheduler::Handle m_saveTimer = 0;
    QFutureWatcher<SaveOutcome>* m_saveWatcher = nullptr;
    quint64 m_saveSequence = 0;
    bool m_saveAgain = false;

    // The expense list, the figures of the books, the document list, the business logo, and the
    // exports with the year-end bundle being written, each kept in its own file.
    std::unique_ptr<ExpenseList> m_expenseList;
    std::unique_ptr<BookFigures> m_bookFigures;
    std::unique_ptr<BankMatching> m_bankMatching;
    std::unique_ptr<DocumentList> m_documentList;
    std::unique_ptr<LogoCache> m_logo;
    std::unique_ptr<Exports> m_exports;
    std::unique_ptr<PDFArchive> m_pdfArchive;
};

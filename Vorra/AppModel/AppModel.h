#pragma once

#include "BooksOnDisk.h"
#include "FileType.h"
#include "MailOutcome.h"
#include "RecordRows.h"
#include "Scheduler.h"
#include "Screen.h"
#include "Sheet.h"
#include "Toast.h"

#include "Export/Reminder.h"
#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"
#include "Money/Day.h"
#include "Reports/IncomeBasis.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

struct ExpenseState;
struct DocumentListCache;
class BookFigures;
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
    Q_PROPERTY(Library lib READ lib WRITE setLib NOTIFY libChanged)
    Q_PROPERTY(Screen screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(std::optional<QUuid> selectedExpense READ selectedExpense WRITE setSelectedExpense NOTIFY
            selectedExpenseChanged)
    Q_PROPERTY(std::optional<QUuid> selectedDoc READ selectedDoc WRITE setSelectedDoc NOTIFY selectedDocChanged)
    Q_PROPERTY(DocKind docKind READ docKind WRITE setDocKind NOTIFY docKindChanged)
    Q_PROPERTY(DocFilter docFilter READ docFilter WRITE setDocFilter NOTIFY docFilterChanged)
    Q_PROPERTY(
        std::optional<QUuid> selectedClient READ selectedClient WRITE setSelectedClient NOTIFY selectedClientChanged)
    Q_PROPERTY(ExpenseFilter expenseFilter READ expenseFilter WRITE setExpenseFilter NOTIFY expenseFilterChanged)
    Q_PROPERTY(QString expenseSearch READ expenseSearch WRITE setExpenseSearch NOTIFY expenseSearchChanged)
    Q_PROPERTY(QString docSearch READ docSearch WRITE setDocSearch NOTIFY docSearchChanged)
    Q_PROPERTY(std::optional<Sheet> sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(int scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(std::optional<QString> saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(std::optional<QString> loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(bool isSample READ isSample WRITE setIsSample NOTIFY isSampleChanged)
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY dropTargetedChanged)
    Q_PROPERTY(bool showPreview READ showPreview WRITE setShowPreview NOTIFY showPreviewChanged)
    Q_PROPERTY(BankFilter bankFilter READ bankFilter WRITE setBankFilter NOTIFY bankFilterChanged)
    Q_PROPERTY(ClientsTab clientsTab READ clientsTab WRITE setClientsTab NOTIFY clientsTabChanged)
    Q_PROPERTY(ReportTab reportTab READ reportTab WRITE setReportTab NOTIFY reportTabChanged)
    Q_PROPERTY(FinancialYear reportFY READ reportFY WRITE setReportFY NOTIFY reportFYChanged)
    Q_PROPERTY(IncomeBasis reportBasis READ reportBasis WRITE setReportBasis NOTIFY reportBasisChanged)
    Q_PROPERTY(std::optional<QString> lastBundle READ lastBundle WRITE setLastBundle NOTIFY lastBundleChanged)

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
    using Confirm = std::function<bool(const QString& title, const QString& message, const QString& button)>;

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

    // --- The books -------------------------------------------------------------------------
    const Library& lib() const { return m_lib; }
    // Stores the books, tells the views and, once a library has been loaded, schedules the save.
    void setLib(Library library);
    // Applies a change to a copy of the books and writes the copy back: one write.
    void changeLib(const std::function<void(Library&)>& change);
    // Grows by one with every write of the books; caches of derived lists key on it.
    quint64 revision() const { return m_revision; }
    // Grows by one with every load: what was shown before the last load is of other books.
    quint64 loadCount() const { return m_loadCount; }

    const LibraryStore& store() const { return m_store; }
    bool loaded() const { return m_loaded; }
    // While a load error stands, the books are read-only: there is nowhere a change could be saved,
    // so a write of the books is not taken (the views are told to read them again) and the actions
    // that add to the books refuse with readOnlyReason(). So are the empty books shown while the
    // books are being read: a change to them would be lost when the books arrive.
    bool readOnly() const { return m_loadError.has_value() || m_loading; }
    // Whether the books are being read on a worker (loadInBackground), the window meanwhile drawn.
    bool loading() const { return m_loading; }
    // Why a change is not taken now: another program has the books open, or they cannot be read.
    QString readOnlyReason() const;
    // The program that has the books of the store's folder open, while this one waits for them:
    // it takes them by itself once that program lets go of them.
    const std::optional<LibraryLock::Holder>& heldBy() const { return m_heldBy; }
    // Whether the books being opened are not in yet (read on a worker, or held by another program):
    // the screens show nothing meanwhile, rather than figures of books that are not these.
    bool waitingForBooks() const { return m_loading || m_heldBy.has_value(); }
    Toast& toast() { return *m_toast; }
    const Toast& toast() const { return *m_toast; }
    Scheduler& scheduler() { return *m_scheduler; }

    // --- Interface state -------------------------------------------------------------------
    Screen screen() const { return m_screen; }
    void setScreen(Screen screen);
    std::optional<QUuid> selectedExpense() const { return m_selectedExpense; }
    void setSelectedExpense(std::optional<QUuid> id);
    std::optional<QUuid> selectedDoc() const { return m_selectedDoc; }
    void setSelectedDoc(std::optional<QUuid> id);
    DocKind docKind() const { return m_docKind; }
    void setDocKind(DocKind kind);
    DocFilter docFilter() const { return m_docFilter; }
    void setDocFilter(DocFilter filter);
    std::optional<QUuid> selectedClient() const { return m_selectedClient; }
    void setSelectedClient(std::optional<QUuid> id);
    ExpenseFilter expenseFilter() const { return m_expenseFilter; }
    void setExpenseFilter(ExpenseFilter filter);
    const QString& expenseSearch() const { return m_expenseSearch; }
    void setExpenseSearch(const QString& text);
    const QString& docSearch() const { return m_docSearch; }
    void setDocSearch(const QString& text);
    const std::optional<Sheet>& sheet() const { return m_sheet; }
    void setSheet(std::optional<Sheet> sheet);
    // The receipt files being read now (ReceiptIntake counts them).
    int scanning() const { return m_scanning; }
    const std::optional<QString>& saveError() const { return m_saveError; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    bool isSample() const { return m_isSample; }
    void setIsSample(bool sample);
    bool dropTargeted() const { return m_dropTargeted; }
    void setDropTargeted(bool targeted);
    bool showPreview() const { return m_showPreview; }
    void setShowPreview(bool show);
    BankFilter bankFilter() const { return m_bankFilter; }
    void setBankFilter(BankFilter filter);
    ClientsTab clientsTab() const { return m_clientsTab; }
    void setClientsTab(ClientsTab tab);
    ReportTab reportTab() const { return m_reportTab; }
    void setReportTab(ReportTab tab);
    const FinancialYear& reportFY() const { return m_reportFY; }
    void setReportFY(const FinancialYear& year);
    IncomeBasis reportBasis() const { return m_reportBasis; }
    void setReportBasis(IncomeBasis basis);
    const std::optional<QString>& lastBundle() const { return m_lastBundle; }
    void setLastBundle(std::optional<QString> path);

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

    // --- Location, loading and saving ------------------------------------------------------
    // VORRA_LIBRARY_DIR, else the folder stored under "libraryPath", else the default folder.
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
    qint64 openBankCount() const;

    // --- Documents (the actions on them: DocumentActions) ----------------------------------
    // The documents of the kind passing the filter and the search, in the list's order; cached per
    // revision, kind, filter and search. The rows read the books they were listed from.
    DocumentRows docs() const;
    // The money of every document of the books (totals, taxable values, balances, and so statuses),
    // by position: worked out once, then only for the documents each change touched.
    const DocumentFigures& documentFigures() const;
    // The counts and figures of the books the screens show (clients' figures, the month's, open bank
    // lines, the bank lines' suggestions), each worked out once per state of the books and shared.
    BookFigures& bookFigures() const { return *m_bookFigures; }

    // --- Clients (making, editing and deleting them: ClientActions) --------------------------
    // The record the user has just asked for (New Expense, New Invoice, a new client); whether a
    // record is it is answered once: its editor then takes the keyboard, wherever the focus was.
    void markFresh(const QUuid& id) { m_fresh = id; }
    bool takeFresh(const QUuid& id);

    // --- Exports ---------------------------------------------------------------------------
    // The year-end bundle and CSV tables, and the bundle being written.
    Exports& exports() { return *m_exports; }
    // The documents' PDFs being written into the library (DocumentActions asks for them); the
    // model waits for them before it leaves the books and when it ends.
    PDFArchive& pdfArchive() { return *m_pdfArchive; }

signals:
    void libChanged();
    void screenChanged();
    void selectedExpenseChanged();
    void selectedDocChanged();
    void docKindChanged();
    void docFilterChanged();
    void selectedClientChanged();
    void expenseFilterChanged();
    void expenseSearchChanged();
    void docSearchChanged();
    void sheetChanged();
    void scanningChanged();
    void saveErrorChanged();
    void loadErrorChanged();
    // The books became read-only or writable again (a load error, or reading them on a worker).
    void readOnlyChanged();
    void waitingForBooksChanged();
    void heldFolderChanged();
    void isSampleChanged();
    void dropTargetedChanged();
    void showPreviewChanged();
    void bankFilterChanged();
    void clientsTabChanged();
    void reportTabChanged();
    void reportFYChanged();
    void reportBasisChanged();
    void lastBundleChanged();
    // A write of the books finished (successfully or not).
    void saveFinished();

private:
    struct SaveOutcome {
        quint64 sequence = 0;
        BooksWritten written;
    };

    void setScanning(int count);
    // Stores the books whatever the load left them as: only loading itself writes this way.
    void storeLib(Library library);
    void setSaveError(std::optional<QString> error);
    void setLoadError(std::optional<QString> error);
    // Whether the books are being read on a worker, and which program holds them meanwhile.
    void setWaiting(bool loading, std::optional<LibraryLock::Holder> heldBy);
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
    void recordWrite(const BooksWritten& written);

    std::shared_ptr<Scheduler> m_scheduler;
    std::optional<QUuid> m_fresh;
    // The thread of work the user does not wait for, at a low priority.
    std::unique_ptr<QThreadPool> m_background;
    Toast* m_toast = nullptr;
    QLocale m_locale = QLocale::system();

    Library m_lib;
    quint64 m_revision = 0;
    LibraryStore m_store;
    bool m_loaded = false;
    bool m_loading = false;
    quint64 m_loadSequence = 0;
    quint64 m_loadCount = 0;
    BooksOnDisk m_disk;
    // The user's own books, held while the sample books are shown: a launch on them comes here,
    // and leaving the sample books finds them as they were left.
    LibraryLock m_ownBooks;
    QString m_ownFolder;
    std::optional<QString> m_heldFolder;
    std::optional<LibraryLock::Holder> m_heldBy;
    Scheduler::Handle m_heldWatch = 0;

    Screen m_screen = Screen::vorra;
    std::optional<QUuid> m_selectedExpense;
    std::optional<QUuid> m_selectedDoc;
    DocKind m_docKind = DocKind::invoice;
    DocFilter m_docFilter = DocFilter::all;
    std::optional<QUuid> m_selectedClient;
    ExpenseFilter m_expenseFilter = ExpenseFilter::all;
    QString m_expenseSearch;
    QString m_docSearch;
    std::optional<Sheet> m_sheet;
    int m_scanning = 0;
    std::optional<QString> m_saveError;
    std::optional<QString> m_loadError;
    bool m_isSample = false;
    bool m_dropTargeted = false;
    bool m_showPreview = true;
    BankFilter m_bankFilter = BankFilter::toMatch;
    ClientsTab m_clientsTab = ClientsTab::clients;
    ReportTab m_reportTab = ReportTab::profitAndLoss;
    FinancialYear m_reportFY;
    IncomeBasis m_reportBasis = IncomeBasis::accrual;
    std::optional<QString> m_lastBundle;

    // Saving: the pending debounce, the write running on the worker, and whether another write
    // was asked for while it ran.
    Scheduler::Handle m_saveTimer = 0;
    QFutureWatcher<SaveOutcome>* m_saveWatcher = nullptr;
    quint64 m_saveSequence = 0;
    bool m_saveAgain = false;

    // The expense list and the count of open bank lines, the document list and figures, the
    // business logo, and the exports with the year-end bundle being written, each kept in its own
    // file; the actions that keep a cache in step with their change reach it as a friend.
    friend struct ExpenseState;
    friend struct DocumentListCache;
    std::unique_ptr<ExpenseState> m_expenses;
    std::unique_ptr<DocumentListCache> m_docList;
    std::unique_ptr<BookFigures> m_bookFigures;
    std::unique_ptr<LogoCache> m_logo;
    std::unique_ptr<Exports> m_exports;
    std::unique_ptr<PDFArchive> m_pdfArchive;
};

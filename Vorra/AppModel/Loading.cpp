#include "AppModel.h"
#include "Support/UserError.h"

#include "ExpenseList.h"
#include "PDFArchive.h"

#include "Books/Recurring.h"
#include "LibraryStore/FolderOps.h"
#include "Support/ThreadPriority.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kLibraryDirVariable = u"VORRA_LIBRARY_DIR"_s;
const QString kLibraryPathKey = u"libraryPath"_s;
// Library folders gone while their books were open, each with the folder the books were saved in
// since.
const QString kMovedBooksKey = u"movedBooks"_s;

QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The folder the user moved the books to, when one is stored.
std::optional<QString> movedLibraryPath()
{
    const QString stored = QSettings().value(kLibraryPathKey).toString();
    if (stored.isEmpty())
        return std::nullopt;
    return stored;
}

// A library that the settings or a link name but that is not there (a drive not mounted, a synced
// folder renamed, a link whose target is gone) is reported, never taken for a first run: the first
// edit would start new books in its place. Where it should be: the missing target of the link,
// else the folder.
std::optional<QString> missingNamedLibrary(const LibraryStore& store)
{
    if (const std::optional<QString> target = FolderOps::missingLinkTarget(store.folder()))
        return target;
    if (const std::optional<QString> target = FolderOps::missingLinkTarget(store.fileURL()))
        return target;
    if (qEnvironmentVariableIsSet(kLibraryDirVariable.toUtf8().constData()))
        return std::nullopt;
    const auto moved = movedLibraryPath();
    if (moved && absolutePath(*moved) == store.folder() && !QFileInfo::exists(store.folder()))
        return store.folder();
    return std::nullopt;
}

// The threads the books are read on at launch. Nothing waits for them: the program's shared threads
// are waited for when it quits, and a library file that never answers (on a network drive that went
// away) must not keep the program from quitting. They are made once and kept while the program runs.
QThreadPool* readingThreads()
{
    static QThreadPool* const pool = new QThreadPool;
    return pool;
}

bool isTestRun()
{
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    return std::any_of(names.begin(), names.end(),
        [](const QString& name) { return name.contains(u"SELFTEST"_s) || name.endsWith(u"_SNAPSHOT_DIR"_s); });
}
} // namespace

QString AppModel::libraryFolder()
{
    QString folder = LibraryStore::defaultFolder();
    if (qEnvironmentVariableIsSet(kLibraryDirVariable.toUtf8().constData()))
        folder = absolutePath(qEnvironmentVariable(kLibraryDirVariable.toUtf8().constData()));
    else if (const auto moved = movedLibraryPath())
        folder = absolutePath(*moved);
    // The books of a folder gone (moved or removed while they were open) are where they were saved
    // since, never new books in a folder made again at its path.
    const QVariantMap movedBooks = QSettings().value(kMovedBooksKey).toMap();
    QString place = folder;
    for (int hops = 0; hops < 16 && !QFileInfo::exists(place) && movedBooks.contains(place); ++hops)
        place = movedBooks.value(place).toString();
    return QFileInfo::exists(place) ? place : folder;
}

void AppModel::rememberBooksMoved(const QString& from, const QString& to)
{
    QVariantMap movedBooks = QSettings().value(kMovedBooksKey).toMap();
    // The books of folders that had moved to `from` before are at `to` now too.
    for (QVariant& place : movedBooks) {
        if (place.toString() == from)
            place = to;
    }
    movedBooks.insert(from, to);
    movedBooks.remove(to);
    QSettings().setValue(kMovedBooksKey, movedBooks);
}

void AppModel::forgetBooksMovedFrom(const QString& folder)
{
    QVariantMap movedBooks = QSettings().value(kMovedBooksKey).toMap();
    if (movedBooks.remove(folder) == 0)
        return;
    if (movedBooks.isEmpty())
        QSettings().remove(kMovedBooksKey);
    else
        QSettings().setValue(kMovedBooksKey, movedBooks);
}

QString AppModel::sampleFolder()
{
    const QString base = qEnvironmentVariableIsSet(kLibraryDirVariable.toUtf8().constData())
        ? absolutePath(qEnvironmentVariable(kLibraryDirVariable.toUtf8().constData()))
        : LibraryStore::defaultFolder();
    return QFileInfo(base).dir().filePath(u"Sample books"_s);
}

void AppModel::applyNewLibraryDefaults(Library& library) const
{
    const QString currency = m_locale.currencySymbol(QLocale::CurrencyIsoCode);
    library.business.homeCurrency = currency.isEmpty() ? u"INR"_s : currency;
    const QString region
        = m_locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(m_locale.territory());
    if (region.isEmpty() || region == u"IN"_s)
        return;
    Business& business = library.business;
    business.regime = TaxRegime::simple;
    business.taxName = u"VAT"_s;
    business.taxIDLabel = u"VAT no."_s;
    business.country = region;
    business.fyStartMonth = region == u"GB"_s ? 4 : 1;
    business.defaultTaxBP = 2000;
    business.receiptDateOrder = region == u"US"_s ? DateOrder::mdy : DateOrder::dmy;
}

// What reading the books came to: the books, none on a first run, or why they could not be read.
struct AppModel::LoadOutcome {
    std::optional<Library> library;
    std::optional<QString> error;
    std::optional<FileStamp> file;
    // The folder read from, held: the books follow it wherever it is renamed while they are open.
    HeldFolder folder;
    // The expense list's order and searched texts, worked out with the books where they were read.
    std::shared_ptr<ExpenseList> expenses;
    // The ids of the expenses, for finding one by its id.
    std::shared_ptr<ExpenseLookup> expenseIDs;
    // Which expenses name which receipt file.
    std::shared_ptr<ReceiptIndex> receiptIndex;
    // The program that has these books open; this one waits for them.
    std::optional<LibraryLock::Holder> heldBy;
    // What the last program to have these books open left for this start to tell.
    QString note;
};

std::optional<AppModel::LoadOutcome> AppModel::beginLoad(const std::optional<QString>& folder)
{
    // Edits still waiting for their save belong to the books open now, not to the next ones.
    if (folder && m_books.m_loaded && (savePending() || saveInFlight()))
        saveNow();
    // So do the PDFs still being written into their folder.
    if (folder)
        m_pdfArchive->waitForPending();

    m_books.m_loaded = false;
    // Books still being read on a worker are superseded by these (the screens show nothing until
    // these are in).
    ++m_loadSequence;
    if (folder)
        m_books.m_store = LibraryStore(*folder);

    if (const std::optional<LibraryLock::Holder> holder = lockBooks()) {
        // Two programs on one library would each write their own books over the other's: these
        // wait until the other lets go of them.
        return LoadOutcome { .error = heldElsewhereText(*holder), .heldBy = holder };
    }
    if (const std::optional<QString> missing = missingNamedLibrary(m_books.m_store))
        return LoadOutcome { .error = u"Vorra couldn’t find its library at "_s + *missing + u"."_s };
    return std::nullopt;
}

AppModel::LoadOutcome AppModel::readBooks(const LibraryStore& store)
{
    LoadOutcome outcome;
    try {
        // Taken before reading: a file replaced while it is read then counts as replaced.
        outcome.file = FileStamp::of(store.fileURL());
        outcome.folder = HeldFolder::at(store.folder());
        outcome.library = store.load();
        if (outcome.library)
            outcome.note = store.note();
    } catch (const std::exception& error) {
        outcome.error = UserError::textOf(error);
    }
    // The window waits for the books anyway: what the expenses screen first asks of them is worked
    // out now, on a few threads, so that a search typed the moment they are in only filters.
    if (outcome.library) {
        outcome.expenses = std::make_shared<ExpenseList>();
        outcome.expenses->prepare(*outcome.library, 1);
        outcome.expenseIDs = std::make_shared<ExpenseLookup>();
        outcome.expenseIDs->prepare(outcome.library->expenses);
        outcome.receiptIndex = std::make_shared<ReceiptIndex>();
        outcome.receiptIndex->prepare(outcome.library->expenses);
    }
    return outcome;
}

std::optional<LibraryLock::Holder> AppModel::claimBooks()
{
    // New books have no folder yet; one that the settings name and that is missing is not made.
    if (!QFileInfo::exists(m_books.m_store.folder()) && !missingNamedLibrary(m_books.m_store))
        QDir().mkpath(m_books.m_store.folder());
    return lockBooks();
}

void AppModel::watchHeldBooks()
{
    m_scheduler->cancel(m_heldWatch);
    m_heldWatch = m_scheduler->after(kHeldBooksLookMs, [this] {
        m_heldWatch = 0;
        if (!m_books.m_heldBy)
            return;
        if (LibraryLock::holderOf(m_books.m_store.folder())) {
            watchHeldBooks();
            return;
        }
        // The other program let go of them: they are read as at launch, the window staying drawn.
        loadInBackground(nullptr);
    });
}

void AppModel::load(const std::optional<QString>& folder)
{
    std::optional<LoadOutcome> outcome = beginLoad(folder);
    finishLoad(outcome ? std::move(*outcome) : readBooks(m_books.m_store));
}

void AppModel::loadInBackground(std::function<void()> loaded)
{
    std::optional<LoadOutcome> known = beginLoad(std::nullopt);
    if (known || !QFileInfo::exists(m_books.m_store.fileURL())) {
        finishLoad(known ? std::move(*known) : readBooks(m_books.m_store));
        if (loaded)
            QMetaObject::invokeMethod(this, std::move(loaded), Qt::QueuedConnection);
        return;
    }
    m_books.setWaiting(true, std::nullopt);
    // The watcher is the model's: should the model go first, the books read are simply dropped; so
    // are they when other books were opened meanwhile (from the settings' library tab).
    auto* watcher = new QFutureWatcher<LoadOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
        [this, watcher, sequence = m_loadSequence, loaded = std::move(loaded)] {
            watcher->deleteLater();
            if (sequence == m_loadSequence)
                finishLoad(watcher->future().takeResult());
            if (loaded)
                loaded();
        });
    // The reading starts at the event loop's next turn: a window made right after this call is made
    // and drawn first, without a reader taking the memory and the cores it is made with (at launch,
    // the window is made while the books are waited for). It yields to the window's thread anyway.
    QMetaObject::invokeMethod(
        watcher,
        [watcher, store = m_books.m_store] {
            watcher->setFuture(QtConcurrent::run(readingThreads(), [store] {
                LoadOutcome outcome;
                runAtLowerPriority([&] { outcome = readBooks(store); });
                return outcome;
            }));
        },
        Qt::QueuedConnection);
}

void AppModel::finishLoad(LoadOutcome outcome)
{
    ++m_books.m_loadCount;
    m_books.m_claimWaits.clear();
    if (outcome.error) {
        m_books.setLoadError(std::move(outcome.error));
        m_books.storeLib(Library());
    } else if (outcome.library) {
        m_books.storeLib(std::move(*outcome.library));
        if (outcome.expenses)
            m_expenseList->adopt(std::move(*outcome.expenses), m_books.m_revision);
        if (outcome.expenseIDs)
            m_books.m_expenseLookup = std::move(*outcome.expenseIDs);
        if (outcome.receiptIndex)
            m_books.m_receiptIndex = std::move(*outcome.receiptIndex);
        m_books.setLoadError(std::nullopt);
    } else {
        Library fresh;
        applyNewLibraryDefaults(fresh);
        m_books.storeLib(std::move(fresh));
        if (!isTestRun())
            m_screenState.setSheet(Sheet::onboarding());
        m_books.setLoadError(std::nullopt);
    }

    m_screenState.setReportFY(m_books.m_lib.fy(Day::today()));
    m_books.m_loaded = !m_books.m_loadError.has_value();
    // These are the books on disk: nothing is written until they change.
    m_disk.file = outcome.file;
    m_books.m_store.setOpenedFolder(outcome.folder);
    m_books.m_formerFolders.clear();
    m_disk.books = m_books.m_lib;
    m_disk.revision = m_books.m_revision;
    m_disk.aside.reset();
    m_disk.asideNote.clear();
    m_disk.change.reset();
    // Told once, in its turn: where the books were saved when they last could not go into their
    // library file or folder.
    if (m_books.m_loaded && !outcome.note.isEmpty()) {
        m_books.m_store.removeNote();
        const QString folder = m_books.m_store.folder();
        m_toast->showInTurn(
            outcome.note, u"exclamationmark.triangle"_s, { u"Show Library"_s, [this, folder] { reveal(folder); } });
    }

    Library withRecurring = m_books.m_lib;
    const qint64 added = runRecurring(withRecurring, Day::today());
    if (added > 0) {
        m_books.storeLib(std::move(withRecurring));
        m_toast->show(u"Added "_s + QString::number(added) + u" recurring expense"_s + (added == 1 ? u""_s : u"s"_s),
            u"repeat"_s);
    }

    m_selection.setSelectedExpense(std::nullopt);
    m_selection.setSelectedDoc(std::nullopt);
    m_selection.setSelectedClient(std::nullopt);

    // The books are in while the screens still show nothing, so that each has worked out what it
    // shows from them before it is drawn again.
    m_books.setWaiting(false, outcome.heldBy);
    if (m_books.m_heldBy)
        watchHeldBooks();
}

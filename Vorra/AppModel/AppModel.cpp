#include "AppModel.h"

#include "BookFigures.h"
#include "DocumentListCache.h"
#include "ExpenseState.h"
#include "Exports.h"
#include "LogoCache.h"
#include "PDFArchive.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

AppModel::AppModel(QObject* parent)
    : AppModel(libraryFolder(), std::make_shared<TimerScheduler>(), parent)
{
}

AppModel::AppModel(const QString& folder, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(std::move(scheduler))
    , m_background(std::make_unique<QThreadPool>())
    , m_store(folder)
    , m_reportFY(Day::today().financialYear(4))
    , m_expenses(std::make_unique<ExpenseState>())
    , m_docList(std::make_unique<DocumentListCache>())
    , m_bookFigures(std::make_unique<BookFigures>(*this))
    , m_logo(std::make_unique<LogoCache>())
    , m_exports(std::make_unique<Exports>(*this))
    , m_pdfArchive(std::make_unique<PDFArchive>())
{
    m_toast = new Toast(*m_scheduler, this);
    m_background->setMaxThreadCount(1);
    installInertHooks();
}

AppModel::~AppModel()
{
    m_scheduler->cancel(m_heldWatch);
    // A write still running holds its own copy of the books; let it finish so the file is whole.
    if (m_saveWatcher)
        m_saveWatcher->waitForFinished();
    // So do the PDFs being written into the library.
    m_pdfArchive->waitForPending();
}

AppModel& AppModel::shared()
{
    static AppModel* model = new AppModel(QCoreApplication::instance());
    return *model;
}

void AppModel::installInertHooks()
{
    mailer = [](const Reminder::Draft&, const std::optional<QString>&) { return MailOutcome::notTaken(); };
    reveal = [](const QString&) {};
    pickSaveURL = [](const QString&, const FileTypes&) { return std::optional<QString>(); };
    pickFolder = [](const QString&) { return std::optional<QString>(); };
    pickFiles = [](const FileTypes&) { return QStringList(); };
    confirm = [](const QString&, const QString&, const QString&) { return false; };
    copyText = [](const QString&) {};
}

QString AppModel::readOnlyReason() const
{
    if (m_heldBy)
        return u"Another Vorra has these books open, so nothing can be changed here."_s;
    return u"Nothing can be changed until Vorra can read its books."_s;
}

void AppModel::setLib(Library library)
{
    if (readOnly()) {
        // The views read the books again, so an edit shown in a field goes back to what is stored.
        emit libChanged();
        return;
    }
    storeLib(std::move(library));
}

void AppModel::storeLib(Library library)
{
    m_lib = std::move(library);
    ++m_revision;
    emit libChanged();
    if (m_loaded)
        scheduleSave();
}

void AppModel::changeLib(const std::function<void(Library&)>& change)
{
    Library copy = m_lib;
    change(copy);
    setLib(std::move(copy));
}

// --- Interface state -------------------------------------------------------------------------

namespace {
template <typename T, typename Signal>
void assign(AppModel* model, T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(model->*changed)();
}
} // namespace

void AppModel::setScreen(Screen screen)
{
    assign(this, m_screen, screen, &AppModel::screenChanged);
}

void AppModel::setSelectedExpense(std::optional<QUuid> id)
{
    assign(this, m_selectedExpense, id, &AppModel::selectedExpenseChanged);
}

void AppModel::setSelectedDoc(std::optional<QUuid> id)
{
    assign(this, m_selectedDoc, id, &AppModel::selectedDocChanged);
}

void AppModel::setDocKind(DocKind kind)
{
    assign(this, m_docKind, kind, &AppModel::docKindChanged);
}

void AppModel::setDocFilter(DocFilter filter)
{
    assign(this, m_docFilter, filter, &AppModel::docFilterChanged);
}

void AppModel::setSelectedClient(std::optional<QUuid> id)
{
    assign(this, m_selectedClient, id, &AppModel::selectedClientChanged);
}

void AppModel::setExpenseFilter(ExpenseFilter filter)
{
    assign(this, m_expenseFilter, filter, &AppModel::expenseFilterChanged);
}

void AppModel::setExpenseSearch(const QString& text)
{
    assign(this, m_expenseSearch, text, &AppModel::expenseSearchChanged);
}

void AppModel::setDocSearch(const QString& text)
{
    assign(this, m_docSearch, text, &AppModel::docSearchChanged);
}

void AppModel::setSheet(std::optional<Sheet> sheet)
{
    // Compared by case and payload, so the same sheet set again is no change.
    if (m_sheet.has_value() == sheet.has_value() && (!sheet || m_sheet->id() == sheet->id()))
        return;
    m_sheet = std::move(sheet);
    emit sheetChanged();
}

void AppModel::setScanning(int count)
{
    assign(this, m_scanning, count, &AppModel::scanningChanged);
}

void AppModel::setSaveError(std::optional<QString> error)
{
    assign(this, m_saveError, std::move(error), &AppModel::saveErrorChanged);
}

void AppModel::setLoadError(std::optional<QString> error)
{
    const bool wasReadOnly = readOnly();
    assign(this, m_loadError, std::move(error), &AppModel::loadErrorChanged);
    if (readOnly() != wasReadOnly)
        emit readOnlyChanged();
}

void AppModel::setWaiting(bool loading, std::optional<LibraryLock::Holder> heldBy)
{
    const bool wasReadOnly = readOnly();
    const bool wasWaiting = waitingForBooks();
    m_loading = loading;
    m_heldBy = std::move(heldBy);
    if (readOnly() != wasReadOnly)
        emit readOnlyChanged();
    if (waitingForBooks() != wasWaiting)
        emit waitingForBooksChanged();
}

void AppModel::setIsSample(bool sample)
{
    assign(this, m_isSample, sample, &AppModel::isSampleChanged);
}

void AppModel::setDropTargeted(bool targeted)
{
    assign(this, m_dropTargeted, targeted, &AppModel::dropTargetedChanged);
}

void AppModel::setShowPreview(bool show)
{
    assign(this, m_showPreview, show, &AppModel::showPreviewChanged);
}

void AppModel::setBankFilter(BankFilter filter)
{
    assign(this, m_bankFilter, filter, &AppModel::bankFilterChanged);
}

void AppModel::setClientsTab(ClientsTab tab)
{
    assign(this, m_clientsTab, tab, &AppModel::clientsTabChanged);
}

void AppModel::setReportTab(ReportTab tab)
{
    assign(this, m_reportTab, tab, &AppModel::reportTabChanged);
}

void AppModel::setReportFY(const FinancialYear& year)
{
    assign(this, m_reportFY, year, &AppModel::reportFYChanged);
}

void AppModel::setReportBasis(IncomeBasis basis)
{
    assign(this, m_reportBasis, basis, &AppModel::reportBasisChanged);
}

void AppModel::setLastBundle(std::optional<QString> path)
{
    assign(this, m_lastBundle, std::move(path), &AppModel::lastBundleChanged);
}

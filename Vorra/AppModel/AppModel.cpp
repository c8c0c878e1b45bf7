/*
 * Builds the application's model, takes it down again, and answers its reads by passing them to
 * the part that keeps the result. The expense reads hand over the books with their revision,
 * filter and search, while bank and document figures come from one shared BookFigures. The `of`
 * functions at the end take a caller from the model to a single part of it.
 */
#include "AppModel.h"

#include "BankMatching.h"
#include "BookFigures.h"
#include "DocumentList.h"
#include "ExpenseList.h"
#include "Exports.h"
#include "LogoCache.h"
#include "PDFArchive.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

AppModel::AppModel(QObject* parent)
    : AppModel(libraryFolder(), std::make_shared<TimerScheduler>(), parent)
{
}

// Members are built in the order the header declares them, whatever the order here: the books and
// screen state must stay declared above the document list, which is given both. The parts given
// `*this` receive a model still under construction, with m_toast null until the body runs.
AppModel::AppModel(const QString& folder, std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(std::move(scheduler))
    , m_background(std::make_unique<QThreadPool>())
    , m_books(*this, folder)
    , m_expenseList(std::make_unique<ExpenseList>())
    , m_bookFigures(std::make_unique<BookFigures>(*this))
    , m_bankMatching(std::make_unique<BankMatching>(*this))
    , m_documentList(std::make_unique<DocumentList>(
          m_books, m_screenState, [this]() -> const DocumentFigures& { return documentFigures(); }))
    , m_logo(std::make_unique<LogoCache>())
    , m_exports(std::make_unique<Exports>(*this))
    , m_pdfArchive(std::make_unique<PDFArchive>())
{
    m_toast = new Toast(*m_scheduler, this);
    // With a single thread, jobs in this pool never overlap.
    m_background->setMaxThreadCount(1);
    installInertHooks();
}

AppModel::~AppModel()
{
    // The scheduler is shared and may outlive the model, so the watch is cancelled first.
    m_scheduler->cancel(m_heldWatch);
    // A write still running holds its own copy of the books; let it finish so the file is whole.
    if (m_saveWatcher)
        m_saveWatcher->waitForFinished();
    // So do the PDFs being written into the library.
    m_pdfArchive->waitForPending();
}

AppModel& AppModel::shared()
{
    // The application object must exist before the first call: the model is its child, is
    // destroyed with it and is not made again.
    static AppModel* model = new AppModel(QCoreApplication::instance());
    return *model;
}

// Calling an empty std::function throws, so these hooks get a harmless default; handOffAddress and
// pressesSoFar stay empty, which callers must check.
void AppModel::installInertHooks()
{
    mailer = [](const Reminder::Draft&, const std::optional<QString>&) { return MailOutcome::notTaken(); };
    reveal = [](const QString&) {};
    pickSaveURL = [](const QString&, const FileTypes&) { return std::optional<QString>(); };
    pickFolder = [](const QString&) { return std::optional<QString>(); };
    pickFiles = [](const FileTypes&) { return QStringList(); };
    confirm = [](const Question&) { return false; };
    copyText = [](const QString&) {};
}

ExpenseRows AppModel::sortedExpenses() const
{
    return m_expenseList->sorted(
        m_books.lib(), m_books.revision(), m_screenState.expenseFilter(), m_screenState.expenseSearch());
}

std::optional<QUuid> AppModel::firstListedExpense() const
{
    // Must pass the same filter and search as sortedExpenses(), or the two would disagree on the
    // first row.
    return m_expenseList->first(
        m_books.lib(), m_books.revision(), m_screenState.expenseFilter(), m_screenState.expenseSearch());
}

qint64 AppModel::openBankCount() const
{
    return m_bookFigures->openBankLines();
}

DocumentRows AppModel::docs() const
{
    return m_documentList->rows();
}

const DocumentFigures& AppModel::documentFigures() const
{
    return m_bookFigures->documentFigures();
}

// Defined here because AppModel.h includes the parts' headers, which therefore know AppModel only
// by name.
OpenBooks& OpenBooks::of(AppModel& model)
{
    return model.books();
}

const OpenBooks& OpenBooks::of(const AppModel& model)
{
    return model.books();
}

ScreenState& ScreenState::of(AppModel& model)
{
    return model.screenState();
}

const ScreenState& ScreenState::of(const AppModel& model)
{
    return model.screenState();
}

Selection& Selection::of(AppModel& model)
{
    return model.selection();
}

const Selection& Selection::of(const AppModel& model)
{
    return model.selection();
}

Toast& Toast::of(AppModel& model)
{
    return model.toast();
}

const Toast& Toast::of(const AppModel& model)
{
    return model.toast();
}

#include "BankSuggestions.h"

#include "AppModel.h"
#include "OpenBooks.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The thread the index is made on: at the lowest priority, so that drawing the window and whatever
// the user does meanwhile go first.
QThreadPool& indexThread()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        made->setThreadPriority(QThread::LowestPriority);
        return made;
    }();
    return *pool;
}

} // namespace

BankSuggestions::BankSuggestions(const AppModel* model)
    : m_model(model)
{
    connect(&m_indexWatcher, &QFutureWatcherBase::finished, this, [this] {
        if (m_preparingIndex.isValid() && m_preparingIndex.isFinished())
            emit suggestionsReady();
    });
}

BankSuggestions::~BankSuggestions()
{
    forget();
}

namespace {

// Lets go of what is given on a worker, not the window's thread: an index or a table by id of a
// hundred thousand records takes milliseconds to let go of, and the copies of the books they hold
// may be the last ones of books changed since. When the program is ending (the model goes after
// the application), here.
template <typename... Held>
void letGoOnAWorker(Held... held)
{
    if (QCoreApplication::closingDown() || !QCoreApplication::instance())
        return;
    QThreadPool::globalInstance()->start([... held = std::move(held)] {});
}

} // namespace

void BankSuggestions::forget()
{
    // Everything held, and what the workers made and nobody took.
    m_indexWatcher.setFuture(QFuture<std::shared_ptr<Matcher::Index>>());
    m_expensesKnown = false;
    m_documentsKnown = false;
    m_known.clear();
    letGoOnAWorker(std::exchange(m_index, {}), std::exchange(m_expenses, {}), std::exchange(m_expenseAt, {}),
        std::exchange(m_documents, {}), std::exchange(m_documentAt, {}), std::exchange(m_preparingIndex, {}),
        std::exchange(m_preparingTables, {}));
}

bool BankSuggestions::waiting() const
{
    return !m_index && m_preparingIndex.isValid() && !m_preparingIndex.isFinished();
}

DocumentFigures BankSuggestions::figures() const
{
    return m_model ? m_model->documentFigures() : DocumentFigures();
}

namespace {

template <typename Record>
void makeTable(const RecordList<Record>& books, RecordList<Record>& held, QHash<QUuid, qsizetype>& at)
{
    held = books;
    at.clear();
    at.reserve(books.size());
    for (qsizetype i = books.size() - 1; i >= 0; --i)
        at.insert(books.at(i).id, i); // the first of two records with one id wins
}

} // namespace

struct BankSuggestions::Tables {
    RecordList<Expense> expenses;
    QHash<QUuid, qsizetype> expenseAt;
    RecordList<Document> documents;
    QHash<QUuid, qsizetype> documentAt;

    static std::shared_ptr<Tables> of(const Library& library)
    {
        auto tables = std::make_shared<Tables>();
        makeTable(library.expenses, tables->expenses, tables->expenseAt);
        makeTable(library.documents, tables->documents, tables->documentAt);
        return tables;
    }
};

struct BankSuggestions::Prepared {
    std::shared_ptr<Matcher::Index> index;
    std::shared_ptr<Tables> tables;
};

std::shared_ptr<const BankSuggestions::Prepared> BankSuggestions::prepare(
    const Library& library, const DocumentFigures& figures)
{
    auto prepared = std::make_shared<Prepared>();
    prepared->index = std::make_shared<Matcher::Index>(library, figures);
    prepared->index->prepare();
    prepared->tables = Tables::of(library);
    return prepared;
}

void BankSuggestions::adopt(const std::shared_ptr<const Prepared>& prepared)
{
    forget();
    m_index = prepared->index;
    m_expenses = prepared->tables->expenses;
    m_expenseAt = prepared->tables->expenseAt;
    m_expensesKnown = true;
    m_documents = prepared->tables->documents;
    m_documentAt = prepared->tables->documentAt;
    m_documentsKnown = true;
}

void BankSuggestions::prepareInBackground(const Library& library)
{
    if (m_index || m_preparingIndex.isValid())
        return;
    // The workers have copies of their own of the books and their figures; should this go first,
    // what they make is dropped with its last copy.
    m_preparingIndex = QtConcurrent::run(&indexThread(), [library, figures = figures()] {
        auto index = std::make_shared<Matcher::Index>(library, figures);
        index->prepare();
        return index;
    });
    m_indexWatcher.setFuture(m_preparingIndex);
    m_preparingTables = QtConcurrent::run([library] { return Tables::of(library); });
}

void BankSuggestions::takePreparedIndex()
{
    if (!m_preparingIndex.isValid())
        return;
    std::shared_ptr<Matcher::Index> index = m_preparingIndex.takeResult();
    m_preparingIndex = {};
    if (!m_index)
        m_index = std::move(index);
}

void BankSuggestions::takePreparedTables()
{
    if (!m_preparingTables.isValid())
        return;
    const std::shared_ptr<Tables> tables = m_preparingTables.takeResult();
    m_preparingTables = {};
    if (!m_expensesKnown) {
        m_expenses = std::move(tables->expenses);
        m_expenseAt = std::move(tables->expenseAt);
        m_expensesKnown = true;
    }
    if (!m_documentsKnown) {
        m_documents = std::move(tables->documents);
        m_documentAt = std::move(tables->documentAt);
        m_documentsKnown = true;
    }
}

QList<MatchSuggestion> BankSuggestions::forLine(const Library& library, const BankTransaction& line)
{
    if (!line.isOpen())
        return {};
    takePreparedIndex();
    if (!m_index) {
        m_index = std::make_shared<Matcher::Index>(library, figures());
    } else if (!m_index->isCurrent(library)) {
        m_index->update(library, figures());
        m_known.clear();
    }
    const auto known = m_known.constFind(line.id);
    if (known != m_known.constEnd())
        return *known;
    QList<MatchSuggestion> best = m_index->suggestions(line, kDayWindow);
    if (best.size() > kShown)
        best.resize(kShown);
    m_known.insert(line.id, best);
    return best;
}

namespace {

template <typename Record>
const Record* lookUp(const RecordList<Record>& books, RecordList<Record>& held, QHash<QUuid, qsizetype>& at,
    bool& known, const std::optional<QUuid>& id)
{
    // A line linked to nothing (every line of "To match") asks for no table: books just changed
    // are not read into one for it.
    if (!id)
        return nullptr;
    if (!known || !held.isSharedWith(books)) {
        makeTable(books, held, at);
        known = true;
    }
    const auto found = at.constFind(*id);
    return found == at.constEnd() ? nullptr : &books.at(*found);
}

} // namespace

const Expense* BankSuggestions::expense(const Library& library, const std::optional<QUuid>& id)
{
    takePreparedTables();
    const bool tableHolds = m_expensesKnown && m_expenses.isSharedWith(library.expenses);
    if (id && !tableHolds && m_model && QThread::currentThread() == m_model->thread()) {
        // Books changed since the table was made: found through the ids the open books keep up to
        // date change by change, rather than a table of every expense made again while the window
        // waits.
        const OpenBooks& books = OpenBooks::of(*m_model);
        if (books.lib().expenses.isSharedWith(library.expenses)) {
            if (m_expensesKnown) { // a table of books before, and their records, no longer needed
                m_expensesKnown = false;
                letGoOnAWorker(std::exchange(m_expenses, {}), std::exchange(m_expenseAt, {}));
            }
            const qsizetype at = books.expenseIndex(*id);
            return at < 0 ? nullptr : &library.expenses.at(at);
        }
    }
    return lookUp(library.expenses, m_expenses, m_expenseAt, m_expensesKnown, id);
}

const Document* BankSuggestions::document(const Library& library, const std::optional<QUuid>& id)
{
    takePreparedTables();
    return lookUp(library.documents, m_documents, m_documentAt, m_documentsKnown, id);
}

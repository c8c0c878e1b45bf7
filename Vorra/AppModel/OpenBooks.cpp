/*
 * Keeps the open books as one Library value that is replaced whole: changeLib edits a copy, setLib
 * turns it away while the books are read-only and otherwise has its texts put in order, and
 * storeLib swaps it in, raises the revision, tells the views and schedules a save once books are
 * loaded. Changes of the load error and of the waiting state compare what follows from them before
 * and after, so those signals go out on a real change. Receipt questions are answered from the
 * live expenses and, where a delete can still be undone, from the held receipts.
 */
#include "OpenBooks.h"

#include "AppModel.h"
#include "StateChange.h"

#include "Models/TextRules.h"

using namespace Qt::Literals::StringLiterals;

OpenBooks::OpenBooks(AppModel& model, const QString& folder)
    : m_model(model)
    , m_store(folder)
{
}

QString OpenBooks::readOnlyReason() const
{
    // Tested first, so books held by another program give this reason even when a load error
    // stands too.
    if (m_heldBy)
        return u"Another Vorra has these books open, so nothing can be changed here."_s;
    return u"Nothing can be changed until Vorra can read its books."_s;
}

std::shared_ptr<RefusedPDFs> OpenBooks::refusedPDFs() const
{
    const QString file = m_store.refusedPDFsFile();
    // The same object is handed out until the store's file path changes; whoever still holds the
    // old one keeps it alive.
    if (!m_refusedPDFs || m_refusedPDFs->path() != file)
        m_refusedPDFs = std::make_shared<RefusedPDFs>(file);
    return m_refusedPDFs;
}

std::shared_ptr<FiledReceipts> OpenBooks::filedReceipts() const
{
    // Of the folder the store holds: another path, or the folder first opened or made there, is
    // another folder.
    if (!m_filedReceipts || m_filedReceipts->store().folder() != m_store.folder()
        || m_filedReceipts->store().openedFolder().identity() != m_store.openedFolder().identity())
        m_filedReceipts = std::make_shared<FiledReceipts>(m_store);
    return m_filedReceipts;
}

bool OpenBooks::anExpenseNames(const QString& storedPath) const
{
    return !m_receiptIndex.holders(m_lib.expenses, storedPath).isEmpty();
}

bool OpenBooks::namesReceipt(const QString& storedPath) const
{
    return anExpenseNames(storedPath) || m_heldReceipts.holds(m_store.folder(), storedPath);
}

std::optional<ReceiptHolder> OpenBooks::holderOf(const QStringList& storedPaths, const std::optional<QUuid>& into) const
{
    if (storedPaths.isEmpty())
        return std::nullopt;
    QList<QUuid> holders;
    for (const QString& path : storedPaths)
        holders += m_receiptIndex.holders(m_lib.expenses, path);
    // With a target still in the books, only that expense counts: a file held by some other
    // expense gives no holder here. An id the books no longer have falls through to the search
    // below.
    if (const std::optional<Expense> target = expense(into)) {
        if (!holders.contains(target->id))
            return std::nullopt;
        return ReceiptHolder { *target, std::nullopt };
    }
    // The smallest index wins, whatever order the paths came in: holders at 7 and 3 give the
    // expense at 3.
    qsizetype first = -1;
    for (const QUuid& holder : std::as_const(holders)) {
        const qsizetype at = expenseIndex(holder);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    if (first >= 0)
        return ReceiptHolder { m_lib.expenses.at(first), std::nullopt };
    // None of the books: one just deleted holds it while its Undo may bring it back.
    if (const std::optional<HeldReceipts::Deleted> deleted
        = m_heldReceipts.comesBackWith(m_store.folder(), storedPaths))
        return ReceiptHolder { deleted->expense, deleted->undo };
    return std::nullopt;
}

LibraryStore::NamedPath OpenBooks::namedReceipts() const
{
    // Captures this, so each call asks the books as they are then, and the function must not
    // outlive them.
    return [this](const QString& storedPath) { return namesReceipt(storedPath); };
}

void OpenBooks::removeReceiptFile(const Attachment& attachment) const
{
    // The books must have let go of the path before this is called, or the file stays where it is.
    if (!namesReceipt(attachment.path))
        m_store.removeAttachment(attachment);
}

void OpenBooks::setLib(Library library)
{
    if (readOnly()) {
        // The views read the books again, so an edit shown in a field goes back to what is stored.
        emit libChanged();
        return;
    }
    // Whoever wrote the change (a box, a file brought in, an action), its texts enter the books as
    // their fields' rules keep them, as the books would read them back from their file.
    TextRules::keep(library, &m_lib);
    storeLib(std::move(library));
}

void OpenBooks::storeLib(Library library)
{
    m_lib = std::move(library);
    ++m_revision;
    emit libChanged();
    if (m_loaded)
        m_model.scheduleSave();
}

void OpenBooks::changeLib(const std::function<void(Library&)>& change)
{
    Library copy = m_lib;
    // If the change throws, the books stay as they were, since only the copy was touched.
    change(copy);
    setLib(std::move(copy));
}

void OpenBooks::setClaimWaits(const QUuid& expense, bool waits)
{
    if (waits)
        m_claimWaits.insert(expense);
    else
        m_claimWaits.remove(expense);
}

void OpenBooks::setSaveError(std::optional<QString> error)
{
    assignAndNotify(this, m_saveError, std::move(error), &OpenBooks::saveErrorChanged);
}

void OpenBooks::setLoadError(std::optional<QString> error)
{
    // Loading makes the books read-only too, so clearing the error during a load sends no
    // readOnlyChanged.
    const bool wasReadOnly = readOnly();
    assignAndNotify(this, m_loadError, std::move(error), &OpenBooks::loadErrorChanged);
    if (readOnly() != wasReadOnly)
        emit readOnlyChanged();
}

void OpenBooks::setWaiting(bool loading, std::optional<LibraryLock::Holder> heldBy)
{
    const bool wasReadOnly = readOnly();
    const bool wasWaiting = waitingForBooks();
    // Both fields are set before either test: going from loading to held keeps waitingForBooks()
    // true, so no waiting signal is sent.
    m_loading = loading;
    m_heldBy = std::move(heldBy);
    if (readOnly() != wasReadOnly)
        emit readOnlyChanged();
    if (waitingForBooks() != wasWaiting)
        emit waitingForBooksChanged();
}

void OpenBooks::setIsSample(bool sample)
{
    assignAndNotify(this, m_isSample, sample, &OpenBooks::isSampleChanged);
}

std::optional<Expense> OpenBooks::expense(const std::optional<QUuid>& id) const
{
    if (!id)
        return std::nullopt;
    const qsizetype at = expenseIndex(*id);
    return at < 0 ? std::nullopt : std::optional(m_lib.expenses.at(at));
}

qsizetype OpenBooks::expenseIndex(const QUuid& id) const
{
    return m_expenseLookup.indexOf(m_lib.expenses, id);
}

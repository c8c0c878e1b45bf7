#include "ReceiptIndex.h"

#include <QDir>

namespace {

// Whether two records name the same files: the same list, or an equal one. A record copied with
// its block shares its list, which compares at once.
bool sameFiles(const Expense& a, const Expense& b)
{
    return a.attachments == b.attachments;
}

} // namespace

QList<QUuid> ReceiptIndex::holders(const RecordList<Expense>& expenses, const QString& storedPath)
{
    update(expenses);
    return m_holders.value(QDir::cleanPath(storedPath));
}

void ReceiptIndex::enter(const Expense& expense)
{
    for (const Attachment& attachment : expense.attachments)
        m_holders[QDir::cleanPath(attachment.path)].append(expense.id);
}

void ReceiptIndex::leave(const Expense& expense)
{
    for (const Attachment& attachment : expense.attachments) {
        const auto held = m_holders.find(QDir::cleanPath(attachment.path));
        if (held != m_holders.end() && held->removeOne(expense.id) && held->isEmpty())
            m_holders.erase(held);
    }
}

void ReceiptIndex::update(const RecordList<Expense>& expenses)
{
    const std::optional<QList<RecordList<Expense>::Difference>> changes = expenses.changesToFollow(m_expenses);
    if (!changes) {
        m_expenses = expenses;
        m_holders.clear();
        for (const Expense& expense : expenses)
            enter(expense);
        return;
    }
    for (const auto& change : *changes) {
        // Within a stretch the records before and after what changed are mostly the very same
        // ones: only those between are taken out and put in again.
        auto oldFirst = std::as_const(m_expenses).begin() + change.oldFrom;
        auto oldEnd = oldFirst + change.oldCount;
        auto newFirst = expenses.begin() + change.newFrom;
        auto newEnd = newFirst + change.newCount;
        while (oldFirst != oldEnd && newFirst != newEnd && oldFirst->id == newFirst->id
            && sameFiles(*oldFirst, *newFirst)) {
            ++oldFirst;
            ++newFirst;
        }
        while (oldEnd != oldFirst && newEnd != newFirst && (oldEnd - 1)->id == (newEnd - 1)->id
            && sameFiles(*(oldEnd - 1), *(newEnd - 1))) {
            --oldEnd;
            --newEnd;
        }
        for (; oldFirst != oldEnd; ++oldFirst)
            leave(*oldFirst);
        for (; newFirst != newEnd; ++newFirst)
            enter(*newFirst);
    }
    m_expenses = expenses;
}

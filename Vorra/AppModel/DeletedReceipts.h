#pragma once

#include "LibraryStore/LibraryStore.h"
#include "Models/Expense.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AppModel;

// The receipt files of a deleted expense. They stay where they are, their paths still named, while
// the delete may be taken back, and move into "Removed" once its time has come
// (ExpenseActions::kRemoveReceiptsAfterMs) and its Undo is no longer offered, unless it was taken
// back; a file the books still name, which another expense holds or another delete keeps, stays.
// While its Undo is on offer, the deleted expense holds its files as an expense does (HeldReceipts).
// Undo and the move belong to the folder the delete was made in: when other books are open by then,
// the files move within that folder where it lies now, but for those another expense named at the
// delete.
class DeletedReceipts {
public:
    // Of the expense just taken out of the model's books.
    DeletedReceipts(AppModel& model, const Expense& deleted);
    DeletedReceipts(const DeletedReceipts&) = delete;
    DeletedReceipts& operator=(const DeletedReceipts&) = delete;

    // The delete's Undo is on offer, as the toast's `undo`.
    void offeredAs(const QUuid& undo);
    // The delete was taken back: the files stay with the expense.
    void undone();
    // The delete's Undo is no longer offered.
    void offerEnded();
    // The time after the delete has passed.
    void timeCame();

private:
    void moveIfDue();
    void letGo();

    QPointer<AppModel> m_model;
    // Of the books the delete was made in: their folder's path, and the folder itself, held.
    LibraryStore m_store;
    QUuid m_expense;
    QList<Attachment> m_files;
    QStringList m_namedElsewhere; // the stored paths another expense named at the delete
    std::optional<quint64> m_hold; // until the delete is taken back or the files move
    bool m_offered = true;
    bool m_due = false;
};

#pragma once

#include "Models/Expense.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The receipt files of deleted expenses that stay where they are while the delete may still be
// taken back, by the library folder of their books: their stored paths are still named, so that no
// new file is filed under one and no other removal moves its file, until they are let go. A path
// held twice (two deletes of expenses that named one file) is held until both let go. While a
// delete's Undo is on offer, its expense holds its files as an expense of the books does.
class HeldReceipts {
public:
    struct Deleted {
        QString folder;
        Expense expense;
        std::optional<QUuid> undo; // the toast's id of its Undo, while that is on offer
    };

    // Holds the files of the expense just deleted from the books of the folder; the hold.
    quint64 hold(const QString& folder, const Expense& deleted);
    // The delete's Undo came on offer as `undo`, or (none) is no longer offered.
    void setUndo(quint64 hold, const std::optional<QUuid>& undo);
    void letGo(quint64 hold);

    // The library folder at `from` is at `to` now: its files are held there.
    void folderMoved(const QString& from, const QString& to);

    bool holds(const QString& folder, const QString& storedPath) const;
    // The expense deleted last from the books of the folder whose Undo is still on offer and that
    // named one of the stored paths.
    std::optional<Deleted> comesBackWith(const QString& folder, const QStringList& storedPaths) const;

private:
    struct Held {
        quint64 hold = 0;
        Deleted deleted;
    };
    QList<Held> m_held; // the last made last
    quint64 m_lastHold = 0;
};

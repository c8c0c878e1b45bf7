#pragma once

#include "Models/Expense.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// The receipt files of deleted expenses that stay where they are while the delete may still be
// taken back, by the library folder of their books and their stored paths: those paths are still
// named, so that no new file is filed under one and no other removal moves its file, until they are
// let go. A path held twice (two deletes of expenses that named one file) is held until both let go.
class HeldReceipts {
public:
    void hold(const QString& folder, const QList<Attachment>& attachments);
    void letGo(const QString& folder, const QList<Attachment>& attachments);
    bool holds(const QString& folder, const QString& storedPath) const;

private:
    QHash<std::pair<QString, QString>, int> m_held; // (folder, cleaned stored path): how many hold it
};

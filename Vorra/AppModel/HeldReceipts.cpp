/*
 * Keeps a list of deleted expenses, each under the number hold() returns, which setUndo() and
 * letGo() then take to find it. The two lookups walk that list, comparing folders as written and
 * attachment paths once cleaned.
 */
#include "HeldReceipts.h"

#include <QDir>

#include <algorithm>

namespace {

bool names(const Expense& expense, const QString& cleanedPath)
{
    // The caller passes its path already cleaned; with both sides cleaned, "a/./b.pdf" and
    // "a/b.pdf" are one file.
    return std::any_of(expense.attachments.cbegin(), expense.attachments.cend(),
        [&cleanedPath](const Attachment& attachment) { return QDir::cleanPath(attachment.path) == cleanedPath; });
}

} // namespace

quint64 HeldReceipts::hold(const QString& folder, const Expense& deleted)
{
    // Raised before use, so the first hold is 1. The entry starts without an Undo, and
    // comesBackWith() passes over it until setUndo() gives one.
    m_held.append({ ++m_lastHold, { folder, deleted, std::nullopt } });
    return m_lastHold;
}

void HeldReceipts::setUndo(quint64 hold, const std::optional<QUuid>& undo)
{
    for (Held& held : m_held) {
        if (held.hold == hold)
            held.deleted.undo = undo;
    }
}

void HeldReceipts::letGo(quint64 hold)
{
    m_held.removeIf([hold](const Held& held) { return held.hold == hold; });
}

void HeldReceipts::folderMoved(const QString& from, const QString& to)
{
    for (Held& held : m_held) {
        if (held.deleted.folder == from)
            held.deleted.folder = to;
    }
}

bool HeldReceipts::holds(const QString& folder, const QString& storedPath) const
{
    const QString path = QDir::cleanPath(storedPath);
    return std::any_of(m_held.cbegin(), m_held.cend(),
        [&](const Held& held) { return held.deleted.folder == folder && names(held.deleted.expense, path); });
}

std::optional<HeldReceipts::Deleted> HeldReceipts::comesBackWith(
    const QString& folder, const QStringList& storedPaths) const
{
    // Walked from the newest, so of two deletes naming one file the later is returned.
    for (auto held = m_held.crbegin(); held != m_held.crend(); ++held) {
        const Deleted& deleted = held->deleted;
        if (deleted.undo && deleted.folder == folder
            && std::any_of(storedPaths.cbegin(), storedPaths.cend(),
                [&](const QString& path) { return names(deleted.expense, QDir::cleanPath(path)); }))
            return deleted;
    }
    return std::nullopt;
}

/*
 * Decides when the receipt files of a deleted expense leave their place. Two events must both have
 * come, in either order: the Undo offer has ended and the time has passed; each calls moveIfDue().
 * The hold in HeldReceipts protects the files until then, and once it is let go nothing here moves
 * them again.
 */
#include "DeletedReceipts.h"

#include "AppModel.h"
#include "OpenBooks.h"

DeletedReceipts::DeletedReceipts(AppModel& model, const Expense& deleted)
    : m_model(&model)
    , m_store(OpenBooks::of(model).store())
    , m_expense(deleted.id)
    , m_files(deleted.attachments)
{
    OpenBooks& books = OpenBooks::of(model);
    for (const Attachment& attachment : std::as_const(m_files)) {
        // The deleted expense is already out of the books, so a match is another expense.
        if (books.anExpenseNames(attachment.path))
            m_namedElsewhere.append(attachment.path);
    }
    m_hold = books.heldReceipts().hold(m_store.folder(), deleted);
}

void DeletedReceipts::offeredAs(const QUuid& undo)
{
    if (m_hold && m_model)
        OpenBooks::of(*m_model).heldReceipts().setUndo(*m_hold, undo);
}

void DeletedReceipts::undone()
{
    letGo();
}

void DeletedReceipts::offerEnded()
{
    m_offered = false;
    if (m_hold && m_model)
        OpenBooks::of(*m_model).heldReceipts().setUndo(*m_hold, std::nullopt);
    moveIfDue();
}

void DeletedReceipts::timeCame()
{
    m_due = true;
    moveIfDue();
}

void DeletedReceipts::letGo()
{
    if (m_hold && m_model)
        OpenBooks::of(*m_model).heldReceipts().letGo(*m_hold);
    m_hold.reset();
}

void DeletedReceipts::moveIfDue()
{
    // Its own Undo keeps the files, whatever happened since: the same expense deleted again has a
    // move of its own.
    if (!m_due || m_offered || !m_hold || !m_model)
        return;
    // Its own hold goes first, or holds() below would count it and keep the files.
    letGo();
    const OpenBooks& books = OpenBooks::of(*m_model);
    if (books.isLibraryFolder(m_store.folder())) {
        // The expense is back in the books, so its files stay.
        if (books.lib().expense(m_expense))
            return;
        for (const Attachment& attachment : std::as_const(m_files))
            books.removeReceiptFile(attachment);
        return;
    }
    // Other books are open now: the files move within the folder they belong to.
    for (const Attachment& attachment : std::as_const(m_files)) {
        if (!m_namedElsewhere.contains(attachment.path)
            && !books.heldReceipts().holds(m_store.folder(), attachment.path))
            m_store.removeAttachment(attachment);
    }
}

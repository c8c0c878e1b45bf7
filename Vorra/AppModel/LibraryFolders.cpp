#include "AppModel.h"
#include "LeavingBooks.h"
#include "Support/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

void AppModel::leaveSample()
{
    m_books.setIsSample(false);
    // The user's own books open where their folder lies now: renamed while the sample books were
    // shown, it is found by its identity, and told as a rename is.
    const std::optional<LibraryStore> own = std::exchange(m_ownStore, std::nullopt);
    const std::optional<QString> now = own ? own->whereNow() : std::nullopt;
    load(now.value_or(libraryFolder()));
    if (now && *now != own->folder() && m_books.m_loaded) {
        const FolderChange change { FolderChange::Kind::moved, own->folder() };
        const ChangeTold told = changeTold(change, *now, m_books.m_lib);
        m_books.m_store.addNote(told.later);
        tellFolderChanged(change.from, *now, told.now);
    }
    if (!m_books.m_lib.onboarded)
        m_screenState.setSheet(Sheet::onboarding());
}

void AppModel::leaveSampleForFiles()
{
    if (!m_books.m_isSample)
        return;
    m_screenState.setSheet(std::nullopt);
    leaveSample();
}

void AppModel::followLibraryFolder()
{
    // The store knows where the folder it holds lies now: while its path, or a link at its path,
    // leads to it, the books go there.
    const QString from = m_books.m_store.folder();
    std::optional<QString> to = m_books.m_store.whereNow();
    if (to == from)
        return;
    // Moved on its disk: the books follow it, its receipts with it. Removed: a new folder of the
    // books' own, never a new half of a library at the old path.
    FolderChange change { FolderChange::Kind::moved, m_disk.change ? m_disk.change->from : from };
    if (!to) {
        change.kind = FolderChange::Kind::removed;
        to = newFolderForBooks(from);
        // With nowhere to go, the save says that the library is not where it was.
        if (!to)
            return;
    }
    LibraryStore store = m_books.m_store.withFolder(*to);
    if (change.kind == FolderChange::Kind::moved) {
        store.setOpenedFolder(m_books.m_store.openedFolder());
    } else {
        // The new folder holds no library file yet, and the books are its own from the first save.
        store.setOpenedFolder(HeldFolder::at(*to));
        m_disk.file.reset();
        m_disk.aside.reset();
        m_disk.asideNote.clear();
    }
    m_books.m_store = std::move(store);
    m_books.m_formerFolders.append(from);
    m_books.m_heldReceipts.folderMoved(from, *to);
    m_disk.change = change;
    noteHeldFolder();
}

void AppModel::moveLibrary()
{
    const std::optional<QString> chosen = pickFolder(u"Choose where Vorra keeps your books"_s);
    if (!chosen)
        return;
    if (!saveBeforeLeaving(*this))
        return;
    const QString parent = QDir::cleanPath(*chosen);
    std::optional<LibraryStore> moved;
    try {
        moved = m_books.m_store.copy(QDir(parent).filePath(u"Vorra Library"_s));
    } catch (const std::exception& error) {
        m_toast->show(UserError::textOf(error), u"exclamationmark.triangle"_s);
        return;
    }
    QSettings().setValue(u"libraryPath"_s, moved->folder());
    load(moved->folder());
    m_toast->show(u"Books moved to "_s + QFileInfo(parent).fileName(), u"folder"_s);
}

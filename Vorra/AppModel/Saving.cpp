#include "AppModel.h"

#include "Support/ThreadPriority.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

// The books are written 400 ms after the last change, on a worker thread, from a copy taken on
// the main thread (a copy shares the lists, so taking it costs nothing). One write runs at a time;
// a change made while one runs asks for one more write of the newest books when it ends. Books
// that are as they were last loaded or saved are not written at all.

void AppModel::scheduleSave()
{
    m_scheduler->cancel(m_saveTimer);
    m_saveTimer = m_scheduler->after(kSaveDelayMs, [this] {
        m_saveTimer = 0;
        startBackgroundSave();
    });
}

bool AppModel::savePending() const
{
    return m_saveTimer != 0 && m_scheduler->isPending(m_saveTimer);
}

bool AppModel::saveInFlight() const
{
    return m_saveWatcher != nullptr;
}

bool AppModel::hasUnsavedChanges() const
{
    // Lists that were not touched are shared with the books saved, so comparing them is cheap.
    return m_books.m_revision != m_disk.revision && !(m_books.m_lib == m_disk.books);
}

std::optional<LibraryLock::Holder> AppModel::lockBooks()
{
    const QString folder = m_books.m_store.folder();
    std::optional<LibraryLock::Holder> holder;
    if (m_disk.lock.holds(folder) && m_disk.lock.isStillHeld()) {
        // Held already.
    } else if (m_ownBooks.holds(folder) && m_ownBooks.isStillHeld()) {
        // Back from the sample books to the user's own, kept meanwhile.
        m_disk.lock = std::move(m_ownBooks);
    } else {
        // The books held before are left either way.
        LibraryLock taken = LibraryLock::take(folder, handOffAddress ? handOffAddress(folder) : QString());
        taken.setLeaving(m_leaving);
        if (!taken.isHeld())
            holder = taken.holder();
        m_disk.lock = taken.isHeld() ? std::move(taken) : LibraryLock();
    }
    // Books other than the sample books were opened: the user's own are no longer kept aside.
    if (!m_books.m_isSample) {
        m_ownBooks = LibraryLock();
        m_ownStore.reset();
    }
    noteHeldFolder();
    return holder;
}

std::optional<QString> AppModel::heldFolder() const
{
    if (m_ownBooks.isHeld() && m_ownStore)
        return m_ownStore->folder();
    if (m_disk.lock.holds(m_books.m_store.folder()))
        return m_books.m_store.folder();
    return std::nullopt;
}

void AppModel::setLeaving(bool leaving)
{
    m_leaving = leaving;
    m_disk.lock.setLeaving(leaving);
    m_ownBooks.setLeaving(leaving);
}

void AppModel::noteHeldFolder()
{
    const std::optional<QString> held = heldFolder();
    if (held == m_heldFolder)
        return;
    m_heldFolder = held;
    emit heldFolderChanged();
}

BooksWrite AppModel::nextWrite()
{
    followLibraryFolder();
    BooksWrite write { m_books.m_store, m_books.m_lib, m_books.m_revision, m_disk.file, std::nullopt, m_disk.aside,
        m_disk.asideNote, m_disk.change };
    // Another program may have taken the folder since (its lock file removed, or the folder put
    // back from elsewhere): then the library file is theirs to write. The folder this program
    // holds, however it is reached now, is its own.
    if (!m_disk.aside)
        write.heldBy = lockBooks();
    return write;
}

void AppModel::recordWrite(const BooksWritten& written)
{
    if (!written.written)
        return;
    m_disk.books = written.books;
    m_disk.revision = written.revision;
    if (written.folderPath == m_books.m_store.folder())
        m_books.m_store.setOpenedFolder(written.folder);
    if (written.aside) {
        m_disk.aside = written.aside;
        m_disk.asideNote = written.asideNote;
    } else {
        m_disk.file = written.file;
    }
    // A first save made the folder: from now on this program holds it.
    if (!m_disk.lock.isHeld())
        lockBooks();
    // Books saved into a folder are its own again: a start that finds the folder gone no longer
    // looks for them elsewhere.
    forgetBooksMovedFrom(written.folderPath);
    if (written.change) {
        // Said once, by the save that wrote the books where they went; a later start follows them
        // there.
        if (m_disk.change == written.change)
            m_disk.change.reset();
        tellFolderChanged(written.change->from, written.folderPath, written.changeText);
    }
}

void AppModel::tellFolderChanged(const QString& from, const QString& to, const QString& text)
{
    rememberBooksMoved(from, to);
    m_toast->showInTurn(text, u"exclamationmark.triangle"_s, { u"Show Library"_s, [this, to] { reveal(to); } });
}

void AppModel::startBackgroundSave()
{
    if (!m_books.m_loaded)
        return;
    if (m_saveWatcher) {
        m_saveAgain = true;
        return;
    }
    if (!hasUnsavedChanges())
        return;
    const quint64 sequence = ++m_saveSequence;
    auto* watcher = new QFutureWatcher<SaveOutcome>(this);
    m_saveWatcher = watcher;
    connect(watcher, &QFutureWatcher<SaveOutcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher != m_saveWatcher)
            return; // saveNow waited for it and wrote newer books since
        m_saveWatcher = nullptr;
        finishBackgroundSave(watcher->result());
    });
    // Nobody waits for it: the write, copying the whole text of the books, yields to the window's
    // thread. It runs on a thread of its own, as the pool's threads keep their priority.
    watcher->setFuture(QtConcurrent::run([write = nextWrite(), sequence] {
        std::optional<BooksWritten> written;
        runAtLowerPriority([&] { written = writeBooks(write); });
        return SaveOutcome { sequence, std::move(*written) };
    }));
}

void AppModel::finishBackgroundSave(const SaveOutcome& outcome)
{
    recordWrite(outcome.written);
    if (outcome.sequence == m_saveSequence)
        m_books.setSaveError(outcome.written.message);
    emit m_books.saveFinished();
    if (m_saveAgain) {
        m_saveAgain = false;
        startBackgroundSave();
    }
}

void AppModel::saveNow()
{
    if (!m_books.m_loaded)
        return;
    m_scheduler->cancel(m_saveTimer);
    m_saveTimer = 0;
    m_saveAgain = false;
    if (m_saveWatcher) {
        // Its books are older than these; wait so the two writes never overlap, then drop it
        // (what it wrote is remembered, so that its file is not taken for someone else's).
        m_saveWatcher->waitForFinished();
        recordWrite(std::exchange(m_saveWatcher, nullptr)->result().written);
    }
    if (!hasUnsavedChanges()) {
        // What the last write said stands while the books go beside the library file.
        if (!m_disk.aside)
            m_books.setSaveError(std::nullopt);
        return;
    }
    ++m_saveSequence;
    const BooksWritten written = writeBooks(nextWrite());
    recordWrite(written);
    m_books.setSaveError(written.message);
    emit m_books.saveFinished();
}

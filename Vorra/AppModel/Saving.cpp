#include "AppModel.h"
#include "Support/UserError.h"

#include <QtConcurrent/QtConcurrentRun>

// The books are written 400 ms after the last change, on a worker thread, from a copy taken on
// the main thread (a copy shares the lists, so taking it costs nothing). One write runs at a time;
// a change made while one runs asks for one more write of the newest books when it ends.

namespace {
std::optional<QString> writeLibrary(const LibraryStore& store, const Library& library)
{
    try {
        store.save(library);
        return std::nullopt;
    } catch (const std::exception& error) {
        return UserError::textOf(error);
    }
}
} // namespace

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

void AppModel::startBackgroundSave()
{
    if (!m_loaded)
        return;
    if (m_saveWatcher) {
        m_saveAgain = true;
        return;
    }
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
    watcher->setFuture(QtConcurrent::run([store = m_store, library = m_lib, sequence] {
        return SaveOutcome { sequence, writeLibrary(store, library) };
    }));
}

void AppModel::finishBackgroundSave(const SaveOutcome& outcome)
{
    if (outcome.sequence == m_saveSequence)
        setSaveError(outcome.error);
    emit saveFinished();
    if (m_saveAgain) {
        m_saveAgain = false;
        startBackgroundSave();
    }
}

void AppModel::saveNow()
{
    if (!m_loaded)
        return;
    m_scheduler->cancel(m_saveTimer);
    m_saveTimer = 0;
    m_saveAgain = false;
    if (m_saveWatcher) {
        // Its books are older than these; wait so the two writes never overlap, then drop it.
        m_saveWatcher->waitForFinished();
        m_saveWatcher = nullptr;
    }
    ++m_saveSequence;
    setSaveError(writeLibrary(m_store, m_lib));
    emit saveFinished();
}

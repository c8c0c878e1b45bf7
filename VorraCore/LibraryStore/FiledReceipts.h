#pragma once

#include "FileDigest.h"
#include "LibraryStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// The receipt files filed in a library folder, known by the digest of their bytes, to tell whether a
// file is already among them: a question reads the file asked about, and no filed file it has read
// before. The folder's "Receipts" is listed on the first question and kept; files filed afterwards
// are added as they are filed, and a file gone or changed since is simply no longer found as it was.
// A filed file is read the first time a file of its size is asked about, and its digest kept in a
// small file beside the books (ReceiptDigestCache) for the next start, where a file whose size and
// inode change time are still those it was read with is not read again (FileDigest). Shared between the main
// thread and the workers that read receipts; no lock is held while a file is read.
class FiledReceipts {
public:
    // Of the store's library folder, looked at where it lies now; nothing is read until the first
    // question.
    explicit FiledReceipts(LibraryStore store);

    const LibraryStore& store() const { return m_store; }

    // The stored paths ("Receipts/2026-10/…", relative to the library folder) of the filed files
    // whose bytes are the file's, in the order they came to be known; empty when there is none, or
    // the file cannot be read. Only those known after the first `from` are looked at; a question of
    // every file (`from` 0) also keeps the digests it read for the next start.
    QStringList sameAs(const QString& file, qsizetype from = 0);
    // How many filed files are known: a later question from there looks only at those known since.
    qsizetype known();
    // A file just filed, by its stored path (before the listing has taken it in, the listing finds
    // it with the rest). A path filed again is known again, in its new place.
    void add(const QString& storedPath);

private:
    struct Filed {
        QString path;
        FileDigest content; // its digest empty until the file is read
        bool current = true; // false once its path was filed again, or its file was found gone
    };

    // Lists "Receipts" once, with the digests the cache keeps of files that have not changed.
    void listOnce();
    // Takes a file in at the end, in place of what its path was known as. Under m_lock.
    void append(const QString& path, const FileDigest& content);
    // Records what reading the file at `place` gave (nothing: it is gone). Under m_lock.
    void record(qsizetype place, const std::optional<FileDigest>& content);
    // Reads the filed files at the places that have not been read yet.
    void readUnread(const QList<qsizetype>& places);
    // Writes the cache when a file was read since it was written.
    void keepDigests();
    QString location(const QString& storedPath) const { return m_store.location() + u'/' + storedPath; }

    const LibraryStore m_store;
    QMutex m_listing; // one listing, and one writing of the cache, at a time
    QMutex m_lock; // what follows; held only while it is looked at or changed
    bool m_listed = false;
    QStringList m_filedEarly; // added before the listing took the folder in
    QList<Filed> m_files; // in the order they came to be known
    QHash<QString, qsizetype> m_byPath; // where each stored path's current file stands in m_files
    QHash<qint64, QList<qsizetype>> m_bySize; // the current files of a size, in order
    QHash<QByteArray, QList<qsizetype>> m_byDigest; // the current files read, by their digest, in order
    bool m_unkept = false; // a file was read since the cache was written
};

#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// The receipt files filed in a library folder, known by their size, to tell whether a file is
// already among them: only a filed file of the same size is read, and only to compare it with the
// file byte for byte. The folder's "Receipts" is listed on the first question and kept; files filed
// afterwards are added as they are filed, and a file gone since is simply no longer found. Shared
// between the main thread and the workers that read receipts.
class FiledReceipts {
public:
    // Of the library folder at `folder`; nothing is read until the first question.
    explicit FiledReceipts(QString folder);

    const QString& folder() const { return m_folder; }

    // The stored paths ("Receipts/2026-10/…", relative to the library folder) of the filed files
    // whose bytes are the file's, in the order they came to be known; empty when there is none, or
    // the file cannot be read. Only those known after the first `from` are looked at.
    QStringList sameAs(const QString& file, qsizetype from = 0);
    // How many filed files are known: a later question from there looks only at those known since.
    qsizetype known();
    // A file just filed, by its stored path (before the first question, the listing finds it).
    void add(const QString& storedPath);

private:
    struct Filed {
        qint64 size = 0;
        QString path;
    };

    // Lists "Receipts" once, under the lock.
    void listOnce();

    QString m_folder;
    QMutex m_lock;
    bool m_listed = false;
    QList<Filed> m_files; // in the order they came to be known
    QMultiHash<qint64, qsizetype> m_bySize; // a size, and where files of that size stand in m_files
};

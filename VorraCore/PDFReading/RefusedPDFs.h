#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <atomic>

// The PDFs refused as too complex by what they hold, known by their content (the SHA-256 of their
// bytes), so that a file refused once is not handed to the reader again, whatever it is named or
// wherever it lies, also after the program has quit: a file that took the reader most of a gigabyte
// and many seconds to refuse would take them again each time it was read. A refusal is forgotten
// when the file is read after all (a person asked for it to be read again).
//
// Kept in a small file of its own beside the books, never in them: one digest a line after a line
// that names the form, the newest last, the oldest let go past the most kept. The file is only ever
// written as a new file put in its place, so that it is either the old list or the new, and a link
// put where it belongs is replaced rather than written through. It is read back from its end a
// piece at a time, taking the well-formed digests of its newest lines up to the most kept, so that a
// file damaged or written by hand, however long its damaged tail, keeps every refusal that can still
// be read, in no more memory than a piece of it. One that cannot be written
// (its folder not made yet, say) leaves the refusals remembered while the program runs, and is
// written with the next refusal, or when asked. Safe to use from any thread.
class RefusedPDFs {
public:
    static constexpr qsizetype kMostKept = 4096;

    // Kept in the file at `path`; an empty path keeps them while the program runs only. Nothing is
    // read until the first question.
    explicit RefusedPDFs(QString path = {});

    static QByteArray digest(QByteArrayView pdf);

    // Whether the file of this content was refused; only reads.
    bool contains(const QByteArray& digest);
    // Remembers a refusal, and writes the file with it.
    void add(const QByteArray& digest);
    // Forgets a refusal: the file was read after all. Writes the file when it was remembered.
    void forget(const QByteArray& digest);
    // Writes what is remembered here and not yet in the file, when anything is.
    void writePending();
    // How many refusals have been forgotten here: a file that gave nothing while it was remembered
    // may give something once this has grown.
    quint64 forgettings() const { return m_forgettings.load(); }

    const QString& path() const { return m_path; }

private:
    // The well-formed digests of the newest lines of a file, up to the most kept, oldest first, each
    // once where it came last; empty when it is missing, or is no file of its own.
    static QList<QByteArray> readFile(const QString& path);
    void load();
    // Writes the file with the refusals remembered, merged with what it holds now (which another
    // program may have added to), newest last, and without those forgotten here.
    void write();

    QString m_path;
    QMutex m_lock;
    bool m_loaded = false;
    bool m_unwritten = false; // changed here, not yet in the file
    QList<QByteArray> m_order; // oldest first
    QSet<QByteArray> m_known;
    QSet<QByteArray> m_forgotten; // forgotten here, and so left out of what the file holds
    std::atomic<quint64> m_forgettings { 0 };
};

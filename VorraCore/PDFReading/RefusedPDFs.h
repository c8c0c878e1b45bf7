#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

// The PDFs refused as too complex, known by their content (the SHA-256 of their bytes), so that a
// file refused once is not handed to the reader again, whatever it is named or wherever it lies,
// also after the program has quit: a file that took the reader most of a gigabyte and many seconds
// to refuse would take them again each time it was read. Kept in a small file of its own beside the
// books, never in them: one digest a line after a line that names the form, the newest last, the
// oldest let go past the most kept; written whole in place of the one before, so that a file is
// either the old list or the new; one that is damaged, or of another form, is read as empty. One
// that cannot be written (its folder not made yet, say) leaves the refusals remembered while the
// program runs, and is written when next asked once it can be. Safe to use from any thread.
class RefusedPDFs {
public:
    static constexpr qsizetype kMostKept = 4096;

    // Kept in the file at `path`; an empty path keeps them while the program runs only. Nothing is
    // read until the first question.
    explicit RefusedPDFs(QString path = {});

    static QByteArray digest(QByteArrayView pdf);

    bool contains(const QByteArray& digest);
    // Remembers a refusal, and writes the file with it.
    void add(const QByteArray& digest);

    const QString& path() const { return m_path; }

private:
    // The digests a file holds, oldest first; empty when it is missing or damaged.
    static QList<QByteArray> readFile(const QString& path);
    void load();
    // Writes the file with the refusals remembered, merged with what it holds now (which another
    // program may have added to), newest last.
    void write();

    QString m_path;
    QMutex m_lock;
    bool m_loaded = false;
    bool m_unwritten = false; // remembered here, not yet in the file
    QList<QByteArray> m_order; // oldest first
    QSet<QByteArray> m_known;
};

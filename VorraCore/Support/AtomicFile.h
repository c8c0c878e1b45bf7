#pragma once

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>

// Writes bytes to a file atomically: the target is either the complete new file or what was
// there before. Throws FileError with the platform's description on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a file made of parts, written one after another.
void writeFileAtomically(const QString& path, const QList<QByteArray>& parts);

// A file written atomically piece by piece: the bytes go to a new file beside the target, which
// commit() puts in its place. Destroyed before commit, it leaves the target as it was. Throws
// FileError with the platform's description on failure.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    void write(const QByteArray& bytes);
    void commit();

private:
    QSaveFile m_file;
};

#include "AtomicFile.h"

#include "FileError.h"

#include <QSaveFile>

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, QList<QByteArray> { bytes });
}

void writeFileAtomically(const QString& path, const QList<QByteArray>& parts)
{
    QSaveFile file(path);
    // Unbuffered, with every short write retried: a buffered save file that a full disk cuts short
    // on its final flush still commits, replacing the old file with a truncated one. The retry
    // also turns the short write into a failure that carries the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(file.errorString());
    for (const QByteArray& bytes : parts) {
        for (qint64 written = 0; written < bytes.size();) {
            const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
            if (count <= 0) {
                const QString reason = file.errorString();
                file.cancelWriting();
                throw FileError(reason);
            }
            written += count;
        }
    }
    if (!file.commit())
        throw FileError(file.errorString());
}

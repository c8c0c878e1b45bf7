#include "AtomicFile.h"

#include "FileError.h"

#include <QSaveFile>

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(reason);
    }
    if (!file.commit())
        throw FileError(file.errorString());
}

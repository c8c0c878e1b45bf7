#include "AtomicFile.h"

#include "FileError.h"

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, QList<QByteArray> { bytes });
}

void writeFileAtomically(const QString& path, const QList<QByteArray>& parts)
{
    AtomicFileWriter file(path);
    for (const QByteArray& bytes : parts)
        file.write(bytes);
    file.commit();
}

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_file(path)
{
    // Unbuffered, with every short write retried: a buffered save file that a full disk cuts short
    // on its final flush still commits, replacing the old file with a truncated one. The retry
    // also turns the short write into a failure that carries the system's reason.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(m_file.errorString());
}

void AtomicFileWriter::write(const QByteArray& bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = m_file.errorString();
            m_file.cancelWriting();
            throw FileError(reason);
        }
        written += count;
    }
}

void AtomicFileWriter::commit()
{
    if (!m_file.commit())
        throw FileError(m_file.errorString());
}

#include "RefusedPDFs.h"

#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kForm = "Vorra refused PDFs 1";
constexpr qsizetype kDigestLength = 32;
// A file of the most kept and its first line, with room to spare: anything larger is no such file.
constexpr qint64 kLargestFile = (RefusedPDFs::kMostKept + 2) * (2 * kDigestLength + 1) + 1024;

} // namespace

RefusedPDFs::RefusedPDFs(QString path)
    : m_path(std::move(path))
{
}

QByteArray RefusedPDFs::digest(QByteArrayView pdf)
{
    return QCryptographicHash::hash(pdf, QCryptographicHash::Sha256);
}

bool RefusedPDFs::contains(const QByteArray& digest)
{
    const QMutexLocker locked(&m_lock);
    load();
    if (m_unwritten)
        write();
    return m_known.contains(digest);
}

void RefusedPDFs::add(const QByteArray& digest)
{
    const QMutexLocker locked(&m_lock);
    load();
    m_order.removeAll(digest);
    m_order.append(digest);
    m_known.insert(digest);
    write();
}

void RefusedPDFs::write()
{
    if (m_path.isEmpty())
        return;
    // What the file holds now comes first: another program may have added to it since it was read.
    QList<QByteArray> merged = readFile(m_path);
    QSet<QByteArray> seen(merged.cbegin(), merged.cend());
    for (const QByteArray& known : std::as_const(m_order)) {
        if (seen.contains(known))
            merged.removeAll(known);
        merged.append(known);
        seen.insert(known);
    }
    if (merged.size() > kMostKept)
        merged.remove(0, merged.size() - kMostKept);
    m_order = merged;
    m_known = QSet<QByteArray>(m_order.cbegin(), m_order.cend());
    QList<QByteArray> lines { kForm + '\n' };
    for (const QByteArray& kept : std::as_const(m_order))
        lines.append(kept.toHex() + '\n');
    m_unwritten = false;
    try {
        // Only into a folder that is there: the books' folder is made by the books, not here.
        if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
            throw FileError(QString());
        writeFileAtomically(m_path, lines);
    } catch (const std::exception&) {
        // Remembered while the program runs all the same, and written once it can be.
        m_unwritten = true;
    }
}

void RefusedPDFs::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_path.isEmpty())
        return;
    m_order = readFile(m_path);
    m_known = QSet<QByteArray>(m_order.cbegin(), m_order.cend());
}

QList<QByteArray> RefusedPDFs::readFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return {};
    const QByteArray bytes = file.read(kLargestFile + 1);
    if (bytes.size() > kLargestFile || !bytes.endsWith('\n'))
        return {};
    QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kForm)
        return {};
    QList<QByteArray> digests;
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray digest = QByteArray::fromHex(line);
        if (line.size() != 2 * kDigestLength || digest.size() != kDigestLength || digest.toHex() != line.toLower())
            return {};
        digests.append(digest);
    }
    if (digests.size() > kMostKept)
        return {};
    return digests;
}

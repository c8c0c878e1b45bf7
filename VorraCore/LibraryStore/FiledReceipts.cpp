#include "FiledReceipts.h"

#include "FolderOps.h"
#include "LibraryStore.h"

#include <QFile>
#include <QMutexLocker>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using FolderOps::fsPath;
using FolderOps::qtPath;
namespace fs = std::filesystem;

namespace {

constexpr qint64 kChunk = 256 * 1024;

// The size of a regular file, links followed; absent for anything else (a pipe would block the
// comparison for good).
std::optional<qint64> regularFileSize(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional<qint64>(qint64(size));
}

bool sameBytes(const QString& one, const QString& other)
{
    if (!regularFileSize(fsPath(one)) || !regularFileSize(fsPath(other)))
        return false;
    QFile first(one);
    QFile second(other);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(kChunk);
        if (chunk.isEmpty() || chunk != second.read(kChunk))
            return false;
    }
    return second.atEnd();
}

} // namespace

FiledReceipts::FiledReceipts(QString folder)
    : m_folder(std::move(folder))
{
}

void FiledReceipts::listOnce()
{
    if (m_listed)
        return;
    m_listed = true;
    // "Receipts/<month>/<file>": each month's folder, a link to one followed, and the regular files
    // in it.
    std::error_code error;
    const auto options = fs::directory_options::skip_permission_denied;
    for (fs::directory_iterator month(fsPath(LibraryStore(m_folder).receiptsFolder()), options, error), end;
         !error && month != end; month.increment(error)) {
        std::error_code entryError;
        if (!month->is_directory(entryError))
            continue;
        const QString monthPath = u"Receipts/"_s + qtPath(month->path().filename()) + u'/';
        for (fs::directory_iterator file(month->path(), options, entryError); !entryError && file != end;
             file.increment(entryError)) {
            std::error_code fileError;
            if (!file->is_regular_file(fileError))
                continue;
            const std::uintmax_t size = file->file_size(fileError);
            if (fileError)
                continue;
            m_bySize.insert(qint64(size), m_files.size());
            m_files.append({ qint64(size), monthPath + qtPath(file->path().filename()) });
        }
    }
}

QStringList FiledReceipts::sameAs(const QString& file, qsizetype from)
{
    const std::optional<qint64> size = regularFileSize(fsPath(file));
    if (!size)
        return {};
    QStringList candidates;
    {
        const QMutexLocker locker(&m_lock);
        listOnce();
        QList<qsizetype> places = m_bySize.values(*size);
        std::sort(places.begin(), places.end());
        for (const qsizetype place : std::as_const(places)) {
            if (place >= from)
                candidates.append(m_files.at(place).path);
        }
    }
    // Read outside the lock: another reading may ask meanwhile.
    QStringList same;
    for (const QString& candidate : std::as_const(candidates)) {
        if (sameBytes(file, m_folder + u'/' + candidate))
            same.append(candidate);
    }
    return same;
}

qsizetype FiledReceipts::known()
{
    const QMutexLocker locker(&m_lock);
    listOnce();
    return m_files.size();
}

void FiledReceipts::add(const QString& storedPath)
{
    const std::optional<qint64> size = regularFileSize(fsPath(m_folder + u'/' + storedPath));
    if (!size)
        return;
    const QMutexLocker locker(&m_lock);
    // Before the first question the listing finds it on disk with the rest.
    if (!m_listed)
        return;
    for (const qsizetype place : m_bySize.values(*size)) {
        if (m_files.at(place).path == storedPath)
            return;
    }
    m_bySize.insert(*size, m_files.size());
    m_files.append({ *size, storedPath });
}

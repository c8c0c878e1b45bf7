#include "FiledReceipts.h"

#include "FolderOps.h"
#include "LibraryStore.h"

#include <QFile>
#include <QMutexLocker>

#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using FolderOps::fsPath;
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
    // "Receipts/<month>/<file>": each month's folder (a link to one followed) and the regular files
    // in it. Each file is looked at within its open folder, with no path to look up again: a hundred
    // thousand receipts are listed in a fraction of the time.
    DIR* receipts = opendir(QFile::encodeName(LibraryStore(m_folder).receiptsFolder()).constData());
    if (!receipts)
        return;
    while (const dirent* month = readdir(receipts)) {
        if (month->d_name[0] == '.')
            continue;
        const int monthFolder = openat(dirfd(receipts), month->d_name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        DIR* files = monthFolder < 0 ? nullptr : fdopendir(monthFolder);
        if (!files) {
            if (monthFolder >= 0)
                close(monthFolder);
            continue;
        }
        const QString monthPath = u"Receipts/"_s + QFile::decodeName(month->d_name) + u'/';
        while (const dirent* file = readdir(files)) {
            struct stat status;
            if (file->d_name[0] == '.' || file->d_type == DT_DIR || fstatat(dirfd(files), file->d_name, &status, 0) != 0
                || !S_ISREG(status.st_mode))
                continue;
            m_bySize.insert(qint64(status.st_size), m_files.size());
            m_files.append({ qint64(status.st_size), monthPath + QFile::decodeName(file->d_name) });
        }
        closedir(files);
    }
    closedir(receipts);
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

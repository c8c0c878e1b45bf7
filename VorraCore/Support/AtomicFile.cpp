#include "AtomicFile.h"

#include "FileError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

namespace {

constexpr char kMarker[] = ".saving-";
constexpr qsizetype kMarkerLength = sizeof(kMarker) - 1;
constexpr qsizetype kRandomLength = 6;
constexpr int kMostLinks = 40; // as the system follows them
constexpr int kMostAttempts = 100;

QString reason(int error)
{
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

QString decodedPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Where a path leads once every link on its last component is followed (the folders on the way
// are the system's to follow); the path itself when it is no link.
fs::path followLinks(const fs::path& path, int& hops)
{
    fs::path target = path;
    for (hops = 0;; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target;
        if (hops == kMostLinks)
            throw FileError(reason(ELOOP));
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            throw FileError(reason(error.value()));
        target = (next.is_absolute() ? next : target.parent_path() / next).lexically_normal();
    }
}

QByteArray temporaryName(const fs::path& target)
{
    QByteArray random(kRandomLength, Qt::Uninitialized);
    for (char& c : random) {
        const int value = int(QRandomGenerator::global()->bounded(62));
        c = char(value < 26 ? 'A' + value : value < 52 ? 'a' + value - 26 : '0' + value - 52);
    }
    const fs::path name = "." + target.filename().native() + kMarker + random.toStdString();
    return QByteArray::fromStdString((target.parent_path() / name).native());
}

bool isTemporaryName(const std::string& name)
{
    const size_t marker = name.rfind(kMarker);
    if (name.size() < 2 || name.front() != '.' || marker == std::string::npos || marker < 2
        || name.size() != marker + kMarkerLength + kRandomLength)
        return false;
    for (size_t i = marker + kMarkerLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing.
void syncFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, QList<QByteArray> { bytes });
}

void writeFileAtomically(const QString& path, const QList<QByteArray>& parts, AtLink atLink)
{
    AtomicFileWriter file(path, nullptr, atLink);
    for (const QByteArray& bytes : parts)
        file.write(bytes);
    file.commit();
}

void copyFileAtomically(const QString& source, const QString& path)
{
    constexpr qint64 kPieceBytes = 4 * 1024 * 1024;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString());
    AtomicFileWriter copy(path);
    for (;;) {
        const QByteArray piece = file.read(kPieceBytes);
        if (file.error() != QFileDevice::NoError)
            throw FileError(file.errorString());
        if (piece.isEmpty())
            break;
        copy.write(piece);
    }
    copy.commit();
}

AtomicFileWriter::AtomicFileWriter(const QString& path, Sync sync, AtLink atLink)
    : m_sync(sync)
{
    const fs::path given(QFile::encodeName(path).toStdString());
    int hops = 0;
    const fs::path target = atLink == AtLink::follow ? followLinks(given, hops) : given;
    std::error_code error;
    // A link to a drive that is not mounted: writing a file in its place would put a new, separate
    // file where the link was.
    if (hops > 0 && !fs::exists(fs::status(target, error)))
        throw FileError(u"it is a link to "_s + decodedPath(target) + u", which can\u2019t be found"_s);
    m_target = QByteArray::fromStdString(target.native());

    // Only a file's permissions pass to the new one: a link replaced has none of its own to give.
    struct stat existing { };
    const bool replacing = ::lstat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        const QByteArray name = temporaryName(target);
        const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            throw FileError(reason(errno));
        }
        // The lock tells removeStaleTemporaryFiles that this file is being written. It may have
        // removed the file in the moment before the lock was taken: then take another name.
        while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) { }
        struct stat opened { };
        struct stat named { };
        if (::fstat(descriptor, &opened) != 0 || ::lstat(name.constData(), &named) != 0 || !sameFile(opened, named)) {
            ::close(descriptor);
            continue;
        }
        m_descriptor = descriptor;
        m_temporary = name;
        // The new file keeps the permissions of the one it replaces; where they cannot be set
        // (file systems without them) it has the default ones.
        if (replacing)
            ::fchmod(descriptor, existing.st_mode & 07777);
        return;
    }
    throw FileError(reason(EEXIST));
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

void AtomicFileWriter::fail(int error)
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    throw FileError(reason(error));
}

void AtomicFileWriter::write(const QByteArray& bytes)
{
    if (m_descriptor < 0)
        throw FileError(reason(EBADF));
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(m_descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail(count < 0 ? errno : ENOSPC);
        written += count;
    }
}

void AtomicFileWriter::commit()
{
    if (m_descriptor < 0)
        throw FileError(reason(EBADF));
    // Bytes the disk never received must not replace the old file: a flush that fails fails the
    // write, and the old file stays.
    if ((m_sync ? m_sync(m_descriptor) : ::fdatasync(m_descriptor)) != 0)
        fail(errno);
    // Renamed while the lock is still held, so that the file cannot be taken for a stale one.
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_temporary.clear();
    ::close(m_descriptor);
    m_descriptor = -1;
    syncFolder(fs::path(m_target.toStdString()).parent_path());
}

void removeStaleTemporaryFiles(const QString& folder)
{
    std::error_code error;
    fs::directory_iterator it(fs::path(QFile::encodeName(folder).toStdString()), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        if (!isTemporaryName(it->path().filename().native()))
            continue;
        const std::string path = it->path().native();
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        // A writer holds its lock until its file has its final name; a file nobody holds is stale.
        if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named))
            ::unlink(path.c_str());
        ::close(descriptor);
    }
}

/*
 * Identifies a file by a hash of its bytes, and tells cheaply whether a hash taken earlier may
 * still be used. of() reads the whole file, while unread() and standsFor() look at its size and
 * change time alone.
 */
#include "FileDigest.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file is hashed in pieces of this size, so memory use does not grow with the file.
constexpr qsizetype kHashedPiece = 256 * 1024;

} // namespace

FileDigest FileDigest::unread(qint64 size, const timespec& changed)
{
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5'000'000'020.
    return { size, qint64(changed.tv_sec) * 1'000'000'000 + changed.tv_nsec, {} };
}

std::optional<FileDigest> FileDigest::unread(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return unread(qint64(status.st_size), status.st_ctim);
}

std::optional<FileDigest> FileDigest::of(const QString& path)
{
    // Opened without waiting and looked at once open: only a regular file is read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QByteArray piece(kHashedPiece, Qt::Uninitialized);
    qint64 read = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, piece.data(), size_t(piece.size()));
        // A signal interrupted the read before any byte came; it is simply tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ::close(descriptor);
            // A file cut short meanwhile is not the file its size says.
            if (count < 0 || read != qint64(status.st_size))
                return std::nullopt;
            break;
        }
        hash.addData(QByteArrayView(piece.constData(), count));
        read += count;
    }
    // The size and time are those taken before reading. A write during the read moves the change
    // time, so standsFor() then refuses this digest.
    FileDigest content = unread(qint64(status.st_size), status.st_ctim);
    content.digest = hash.result();
    return content;
}

bool FileDigest::standsFor(const QString& path) const
{
    const std::optional<FileDigest> now = unread(path);
    return now && now->size == size && now->changedNs == changedNs;
}

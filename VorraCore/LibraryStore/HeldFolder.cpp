/*
 * Opens a folder once, takes its identity from that descriptor rather than from the path, and
 * shares both among copies. Later questions about a path compare its present device and inode with
 * the kept pair, and a path read back from the system must pass the same comparison before it is
 * returned.
 */
#include "HeldFolder.h"

#include <QFile>

#include <climits>

#include <fcntl.h>
#include <unistd.h>

struct HeldFolder::Open {
    int descriptor = -1;
    FolderIdentity identity;

    ~Open() { ::close(descriptor); }
};

HeldFolder HeldFolder::at(const QString& path)
{
    HeldFolder held;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return held;
    const std::optional<FolderIdentity> identity = FolderIdentity::ofOpen(descriptor);
    // Nothing owns the descriptor yet, so it is closed here by hand.
    if (!identity) {
        ::close(descriptor);
        return held;
    }
    auto open = std::make_shared<Open>();
    open->descriptor = descriptor;
    open->identity = *identity;
    held.m_open = std::move(open);
    return held;
}

int HeldFolder::descriptor() const
{
    return m_open ? m_open->descriptor : -1;
}

std::optional<FolderIdentity> HeldFolder::identity() const
{
    return m_open ? std::optional(m_open->identity) : std::nullopt;
}

bool HeldFolder::isAt(const QString& path) const
{
    return m_open && FolderIdentity::of(path) == m_open->identity;
}

std::optional<QString> HeldFolder::whereNow() const
{
    if (!m_open)
        return std::nullopt;
    // The system names the path an open folder has now; a removed folder's name is no path to it.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(m_open->descriptor);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    // A path too long for the buffer is cut without an error, so a full buffer counts as failure.
    if (length <= 0 || size_t(length) >= sizeof buffer || buffer[0] != '/')
        return std::nullopt;
    const QString path = QFile::decodeName(QByteArray(buffer, length));
    if (!isAt(path))
        return std::nullopt;
    return path;
}

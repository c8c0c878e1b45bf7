#include "LibraryLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kLeaving[] = "leaving";

// "<pid>\n<host>\n<address>\n", and "leaving\n" once the program is on its way out.
QByteArray describe(const QString& address, bool leaving)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + LibraryLock::thisHost().toUtf8() + '\n'
        + address.toUtf8() + '\n' + (leaving ? QByteArray(kLeaving) + '\n' : QByteArray());
}

LibraryLock::Holder readHolder(int descriptor)
{
    char buffer[4096];
    const ssize_t count = ::pread(descriptor, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, count > 0 ? count : 0).split('\n');
    LibraryLock::Holder holder;
    if (!lines.isEmpty())
        holder.pid = lines.at(0).toLongLong();
    if (lines.size() > 1)
        holder.host = QString::fromUtf8(lines.at(1));
    if (lines.size() > 2)
        holder.address = QString::fromUtf8(lines.at(2));
    holder.leaving = lines.size() > 3 && lines.at(3) == kLeaving;
    return holder;
}

// Written over what was there and then cut to length: a description that only gains or loses its
// last line reads meanwhile as the old one or the new one, never as an empty file.
bool writeWhole(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count
            = ::pwrite(descriptor, bytes.constData() + written, size_t(bytes.size() - written), written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return ::ftruncate(descriptor, bytes.size()) == 0;
}

} // namespace

LibraryLock::~LibraryLock()
{
    release();
}

LibraryLock::LibraryLock(LibraryLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_folder(std::exchange(other.m_folder, HeldFolder()))
    , m_device(other.m_device)
    , m_inode(other.m_inode)
    , m_holder(std::move(other.m_holder))
    , m_address(std::move(other.m_address))
    , m_leaving(other.m_leaving)
{
}

LibraryLock& LibraryLock::operator=(LibraryLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_folder = std::exchange(other.m_folder, HeldFolder());
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_holder = std::move(other.m_holder);
        m_address = std::move(other.m_address);
        m_leaving = other.m_leaving;
    }
    return *this;
}

void LibraryLock::release()
{
    // The file stays: removing it would let a program that opened it meanwhile lock a file that
    // no longer has the name, while a third makes a new one.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_folder = HeldFolder();
}

QString LibraryLock::thisHost()
{
    return QSysInfo::machineHostName();
}

LibraryLock LibraryLock::take(const QString& folder, const QString& address)
{
    LibraryLock lock;
    // The folder is held as the base of the lock file's name, so that the lock file is the one
    // inside that folder however it is renamed meanwhile.
    const HeldFolder held = HeldFolder::at(folder);
    if (!held.isHeld())
        return lock;
    const int descriptor = ::openat(held.descriptor(), fileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return lock;
    int locked;
    while ((locked = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) { }
    if (locked != 0) {
        if (errno == EWOULDBLOCK)
            lock.m_holder = readHolder(descriptor);
        ::close(descriptor);
        return lock;
    }
    struct stat status { };
    ::fstat(descriptor, &status);
    writeWhole(descriptor, describe(address, false)); // naming the holder is a courtesy; the lock is what counts
    lock.m_descriptor = descriptor;
    lock.m_folder = held;
    lock.m_address = address;
    lock.m_device = quint64(status.st_dev);
    lock.m_inode = quint64(status.st_ino);
    return lock;
}

std::optional<LibraryLock::Holder> LibraryLock::holderOf(const QString& folder)
{
    const HeldFolder held = HeldFolder::at(folder);
    if (!held.isHeld())
        return std::nullopt;
    const int descriptor = ::openat(held.descriptor(), fileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<Holder> holder;
    int locked;
    while ((locked = ::flock(descriptor, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) { }
    if (locked != 0 && errno == EWOULDBLOCK)
        holder = readHolder(descriptor);
    ::close(descriptor);
    return holder;
}

void LibraryLock::setLeaving(bool leaving)
{
    if (!isHeld() || leaving == m_leaving)
        return;
    m_leaving = leaving;
    writeWhole(m_descriptor, describe(m_address, leaving));
}

bool LibraryLock::isStillHeld() const
{
    if (!isHeld())
        return false;
    // The lock file inside the folder held, wherever the folder lies now.
    struct stat status { };
    if (::fstatat(m_folder.descriptor(), fileName, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return quint64(status.st_dev) == m_device && quint64(status.st_ino) == m_inode;
}

bool LibraryLock::holds(const QString& folder) const
{
    return isHeld() && m_folder.isAt(folder);
}

std::optional<FolderIdentity> LibraryLock::folder() const
{
    return isHeld() ? m_folder.identity() : std::nullopt;
}

std::optional<QString> LibraryLock::whereNow() const
{
    return isHeld() ? m_folder.whereNow() : std::nullopt;
}

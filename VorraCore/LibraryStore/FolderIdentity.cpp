/*
 * Turns a stat of a path or of an open descriptor into a device and inode pair, through one shared
 * check that gives nothing when the call failed or found no folder.
 */
#include "FolderIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace {

std::optional<FolderIdentity> identityOf(int result, const struct stat& status)
{
    if (result != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderIdentity { quint64(status.st_dev), quint64(status.st_ino) };
}

} // namespace

std::optional<FolderIdentity> FolderIdentity::of(const QString& path)
{
    struct stat status { };
    return identityOf(::stat(QFile::encodeName(path).constData(), &status), status);
}

std::optional<FolderIdentity> FolderIdentity::ofOpen(int descriptor)
{
    struct stat status { };
    return identityOf(::fstat(descriptor, &status), status);
}

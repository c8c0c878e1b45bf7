#include "FolderIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FolderIdentity> FolderIdentity::of(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderIdentity { quint64(status.st_dev), quint64(status.st_ino) };
}

#include "PrivateFolder.h"

#include "FolderOps.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>

using namespace FolderOps;

PrivateFolder::PrivateFolder()
{
    if (const QString failure = makeFolder(QDir::tempPath()); !failure.isEmpty())
        throw FileError(failure);
    m_path = QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // mkdir, not QDir: the folder must be new (never one that someone placed there) and private.
    if (::mkdir(QFile::encodeName(m_path).constData(), 0700) != 0)
        throw FileError(describe(m_path, std::error_code(errno, std::generic_category())));
}

PrivateFolder::~PrivateFolder()
{
    QDir(m_path).removeRecursively();
}

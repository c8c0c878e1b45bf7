#include "FolderOps.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace FolderOps {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString qtPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

bool entryExists(const QString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

QString describe(const QString& path, const std::error_code& error)
{
    return describe(path, QString::fromStdString(error.message()));
}

QString describe(const QString& path, const QString& reason)
{
    return path + u": "_s + reason;
}

QString makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(fsPath(path), error);
    return error ? describe(path, error) : QString();
}

} // namespace FolderOps

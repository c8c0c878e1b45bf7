#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

// Small file-system helpers of the library folder, over std::filesystem where it reports errors
// that QDir does not.
namespace FolderOps {

std::filesystem::path fsPath(const QString& path);
QString qtPath(const std::filesystem::path& path);
// True when anything has that name, a dangling link included.
bool entryExists(const QString& path);
// "<path>: <the system's reason>".
QString describe(const QString& path, const std::error_code& error);
QString describe(const QString& path, const QString& reason);
// Creates a folder with its missing parents; an empty string, or what went wrong.
QString makeFolder(const QString& path);

} // namespace FolderOps

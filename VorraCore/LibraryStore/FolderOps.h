#pragma once

#include <QString>

#include <filesystem>
#include <optional>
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
// When a path cannot be reached because it, or a folder on the way to it, is a link to something
// missing (a drive that is not mounted): where that link leads. Absent when the path exists or is
// missing for any other reason.
std::optional<QString> missingLinkTarget(const QString& path);
// Where a path lies once every link in it is followed, as far as it exists; the rest as written.
QString realPath(const QString& path);
// Whether `path` is `folder` or lies inside it (both cleaned alike).
bool isInside(const QString& path, const QString& folder);

} // namespace FolderOps

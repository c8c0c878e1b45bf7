/*
 * Carries paths between QString and std::filesystem in Qt's file-name encoding, and answers
 * questions about links and containment on top of that. File system failures come back as text, an
 * absent value or a fallback path, through error codes rather than exceptions.
 */
#include "FolderOps.h"

#include <QDir>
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

std::optional<QString> missingLinkTarget(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path whole = fsPath(QDir::cleanPath(path));
    if (fs::exists(fs::status(whole, error)))
        return std::nullopt;
    fs::path prefix;
    for (const fs::path& component : whole) {
        prefix /= component;
        const fs::file_status status = fs::symlink_status(prefix, error);
        if (!fs::exists(status))
            return std::nullopt; // plainly missing from here on
        // A link that resolves is passed over, so the walk stops at the first dangling one,
        // whether it is a parent folder or the last name.
        if (!fs::is_symlink(status) || fs::exists(fs::status(prefix, error)))
            continue;
        // A dangling link: follow it as far as it goes, to name what is missing.
        fs::path target = prefix;
        // The limit ends a ring of links, such as a to b and b to a, which would otherwise be
        // followed forever.
        for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
            const fs::path next = fs::read_symlink(target, error);
            if (error)
                break;
            // A relative target counts from the folder the link lies in: /a/link leading to ../b
            // gives /b.
            target = (next.is_absolute() ? next : target.parent_path() / next).lexically_normal();
        }
        return QDir::cleanPath(qtPath(target));
    }
    return std::nullopt;
}

QString realPath(const QString& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(fsPath(path), error);
    return QDir::cleanPath(error ? path : qtPath(real));
}

bool isInside(const QString& path, const QString& folder)
{
    // The added slash keeps /a/bc from passing as inside /a/b; the root already ends in one, and a
    // second would match nothing.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace FolderOps

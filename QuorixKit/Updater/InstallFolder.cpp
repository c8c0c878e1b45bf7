/*
 * Answers two questions: whether a folder contains only what its manifest lists, and whether two
 * paths overlap. For the first, the manifest is loaded into a set of files and a set of parent
 * folders, then the tree is walked up to the first entry in neither. For the second, cleaned
 * absolute paths are compared, once as written and once with links resolved. Neither changes the
 * disk.
 */
#include "InstallFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace InstallFolder {

namespace {

constexpr qint64 largestManifest = qint64(1) << 20;

struct Listed {
    QSet<QString> files;
    QSet<QString> folders; // every folder on the way to a listed file
};

std::optional<Listed> readManifest(const QString& folder)
{
    const QFileInfo info(QDir(folder).filePath(manifestName));
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The extra byte tells a manifest over 1 MiB from one that just fits; an oversized list is
    // refused, not used in part.
    const QByteArray text = file.read(largestManifest + 1);
    if (text.size() > largestManifest)
        return std::nullopt;
    Listed listed;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString path = QString::fromUtf8(line);
        listed.files.insert(path);
        // The line share/applications/a.desktop adds the folders share and share/applications.
        for (qsizetype slash = path.indexOf(u'/'); slash > 0; slash = path.indexOf(u'/', slash + 1))
            listed.folders.insert(path.left(slash));
    }
    return listed;
}

// The absolute path with its links followed as far as it exists, the rest as written.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList rest;
    // Names are peeled off the end until something exists: when /opt/link leads to /srv, which has
    // no "new" in it, /opt/link/new/x becomes /srv/new/x.
    while (!QFileInfo::exists(existing) && existing != "/"_L1) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    rest.prepend(real.isEmpty() ? existing : real);
    return QDir::cleanPath(rest.join(u'/'));
}

bool within(const QString& path, const QString& folder)
{
    // The added slash keeps /opt/app2 from counting as inside /opt/app.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

bool holdsOnlyItsOwnFiles(const QString& folder)
{
    const std::optional<Listed> listed = readManifest(folder);
    if (!listed)
        return false;
    const QDir root(folder);
    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QString path = root.relativeFilePath(entry.filePath());
        // A link to a folder is not walked into and must be listed like a file.
        if (entry.isDir() && !entry.isSymLink()) {
            // A folder that cannot be listed could hold anything.
            if (!listed->folders.contains(path) || !entry.isReadable() || !entry.isExecutable())
                return false;
        } else if (!listed->files.contains(path)) {
            // The manifest gets no exception here, so it must list itself.
            return false;
        }
    }
    return true;
}

bool overlaps(const QString& first, const QString& second)
{
    // An empty path would otherwise be taken as the current folder.
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QString a = QDir::cleanPath(QDir::current().absoluteFilePath(first));
    const QString b = QDir::cleanPath(QDir::current().absoluteFilePath(second));
    const QString realA = resolved(first);
    const QString realB = resolved(second);
    return within(a, b) || within(b, a) || within(realA, realB) || within(realB, realA);
}

} // namespace InstallFolder

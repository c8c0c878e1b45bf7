/*
 * Decides whether a folder may be wiped for a test run, says why not, and sets it up afresh.
 * prepare deletes nothing until isDisposable agrees, then leaves a marker file by which the next
 * run recognises the folder. whyKept is meant for folders that were refused, as its last answer
 * assumes a folder with files and no marker.
 */
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ScratchFolder {

bool isDisposable(const QString& folder)
{
    const QFileInfo info(folder);
    // exists() follows links and is false for a dangling one, so a link is ruled out separately.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir())
        return false;
    const QDir dir(folder);
    // Hidden and system entries count as content too.
    if (dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return true;
    const QFileInfo marker(dir.filePath(kMarker.toString()));
    return marker.isFile() && !marker.isSymLink();
}

QString whyKept(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QStringLiteral("is a link");
    if (!info.isDir())
        return QStringLiteral("is a file, not a folder");
    return QStringLiteral("holds files but no ") + kMarker.toString();
}

bool prepare(const QString& folder)
{
    if (!isDisposable(folder))
        return false;
    QDir(folder).removeRecursively();
    const QDir dir(folder);
    for (const QString& name : { QStringLiteral("Fixtures"), QStringLiteral("Out"), QStringLiteral("Exports") })
        QDir().mkpath(dir.filePath(name));
    QFile marker(dir.filePath(kMarker.toString()));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("This folder was made by Vorra's self-test; the next run deletes it.\n");
    return true;
}

} // namespace ScratchFolder

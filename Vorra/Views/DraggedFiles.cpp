/*
 * Narrows a drag's URLs to local files, as a yes-or-no test or a sorted path list; null data or no
 * URLs gives false or an empty list.
 */
#include "DraggedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace DraggedFiles {

bool hasFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QStringList files(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    // Folders are ignored: /b/1.pdf comes before /a/2.pdf.
    std::stable_sort(paths.begin(), paths.end(),
        [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return paths;
}

} // namespace DraggedFiles

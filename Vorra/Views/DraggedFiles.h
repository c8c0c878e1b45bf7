#pragma once

#include <QStringList>

class QMimeData;

// The local files a drag carries, as the window and the receipt drop zone take them.
namespace DraggedFiles {

// Whether a drag carries at least one local file.
bool hasFiles(const QMimeData* mime);
// The local files a drag carries, sorted by file name (case-sensitive, stable); anything that is
// not a local file is left out.
QStringList files(const QMimeData* mime);

} // namespace DraggedFiles

#include "ThumbnailLoader.h"

#include "LibraryStore/FileStamp.h"
#include "PDFCanvas/ImageFile.h"
#include "PDFReading/BoundedPDF.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace ThumbnailLoader {

namespace {

QThreadPool& pool()
{
    static QThreadPool threads;
    static const bool sized = [] {
        threads.setMaxThreadCount(kAtOnce);
        return true;
    }();
    (void)sized;
    return threads;
}

std::atomic<int> g_running { 0 };

// The files that gave no picture, each as it was then; the pool's threads write it.
QMutex g_failedLock;
QHash<QString, FileStamp> g_failed;

} // namespace

bool failedBefore(const QString& path)
{
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    const QMutexLocker locked(&g_failedLock);
    const auto found = g_failed.constFind(path);
    return stamp && found != g_failed.cend() && *found == *stamp;
}

std::optional<QImage> make(const QString& path)
{
    if (QFileInfo(path).suffix().toLower() == u"pdf") {
        // Page 1 only, read within bounds of time and memory like every PDF from outside.
        const BoundedPDF::Reading reading = BoundedPDF::readFile(path, 0, { { 0, double(kPDFWidth) } });
        return reading.pictures.value(0);
    }
    const qint64 limit = qint64(kMaxFace.width()) * 2 * kMaxFace.height() * 2;
    return ImageFile::loadWithin(path, limit);
}

QFuture<std::optional<QImage>> load(const QString& path)
{
    if (failedBefore(path))
        return QtFuture::makeReadyFuture(std::optional<QImage>());
    return QtConcurrent::run(&pool(), [path] {
        // Taken before the read: a file changed meanwhile is not remembered as failed.
        const std::optional<FileStamp> stamp = FileStamp::of(path);
        ++g_running;
        std::optional<QImage> image = make(path);
        --g_running;
        if (!image && stamp && FileStamp::of(path) == stamp) {
            const QMutexLocker locked(&g_failedLock);
            g_failed.insert(path, *stamp);
        }
        return image;
    });
}

int running()
{
    return g_running.load();
}

} // namespace ThumbnailLoader

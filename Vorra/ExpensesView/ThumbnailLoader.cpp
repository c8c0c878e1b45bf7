#include "ThumbnailLoader.h"

#include "PDFCanvas/ImageFile.h"
#include "PDFReading/BoundedPDF.h"

#include <QFileInfo>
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

} // namespace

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
    return QtConcurrent::run(&pool(), [path] {
        ++g_running;
        std::optional<QImage> image = make(path);
        --g_running;
        return image;
    });
}

int running()
{
    return g_running.load();
}

} // namespace ThumbnailLoader

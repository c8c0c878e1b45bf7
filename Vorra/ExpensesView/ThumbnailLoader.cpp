#include "ThumbnailLoader.h"

#include "LibraryStore/FileStamp.h"
#include "PDFCanvas/ImageFile.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace ThumbnailLoader {

namespace {

QThreadPool& pool(int threads)
{
    auto* made = new QThreadPool;
    made->setMaxThreadCount(threads);
    return *made;
}

// Images, a few at a time.
QThreadPool& picturePool()
{
    static QThreadPool& threads = pool(kAtOnce);
    return threads;
}

// PDFs, one at a time, in the order asked.
QThreadPool& pdfPool()
{
    static QThreadPool& threads = pool(1);
    return threads;
}

std::atomic<int> g_running { 0 };

// A file that gave no picture, as it was then, and how many refusals the memory it was read with
// had forgotten then.
struct Failure {
    FileStamp stamp;
    quint64 forgettings = 0;
};

// The files that gave no picture; the pools' threads write it.
QMutex g_failedLock;
QHash<QString, Failure> g_failed;

quint64 forgettingsOf(const RefusedPDFs* refused)
{
    return refused ? refused->forgettings() : 0;
}

bool isPDF(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == u"pdf";
}

// A picture made, or none, and whether that was because the reading was dropped.
struct Made {
    std::optional<QImage> picture;
    bool dropped = false;
};

Made makeNow(const QString& path, const BoundedPDF::Limits& limits)
{
    if (isPDF(path)) {
        // Page 1 only, read within bounds of time and memory like every PDF from outside.
        const BoundedPDF::Reading reading = BoundedPDF::readFile(path, 0, { { 0, double(kPDFWidth) } }, limits);
        return { reading.pictures.value(0), reading.outcome == BoundedPDF::Outcome::dropped };
    }
    const qint64 limit = qint64(kMaxFace.width()) * 2 * kMaxFace.height() * 2;
    return { ImageFile::loadWithin(path, limit), false };
}

} // namespace

BoundedPDF::Limits& limits()
{
    static BoundedPDF::Limits standard;
    return standard;
}

bool failedBefore(const QString& path, const RefusedPDFs* refused)
{
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    const QMutexLocker locked(&g_failedLock);
    const auto found = g_failed.constFind(path);
    return stamp && found != g_failed.cend() && found->stamp == *stamp
        && (!refused || found->forgettings == forgettingsOf(refused));
}

std::optional<QImage> make(const QString& path, const BoundedPDF::Limits& limits)
{
    return makeNow(path, limits).picture;
}

QFuture<std::optional<QImage>> load(
    const QString& path, const BoundedPDF::Interest& interest, std::shared_ptr<RefusedPDFs> refused)
{
    if (failedBefore(path, refused.get()))
        return QtFuture::makeReadyFuture(std::optional<QImage>());
    BoundedPDF::Limits asked = limits();
    asked.interest = interest;
    asked.refused = std::move(refused);
    return QtConcurrent::run(isPDF(path) ? &pdfPool() : &picturePool(), [path, asked] {
        // A tile gone before its turn came is not read at all.
        if (asked.interest.dropped())
            return std::optional<QImage>();
        // Taken before the read: a file changed meanwhile is not remembered as failed, nor one whose
        // refusal was forgotten meanwhile.
        const std::optional<FileStamp> stamp = FileStamp::of(path);
        const quint64 forgettings = forgettingsOf(asked.refused.get());
        ++g_running;
        Made made = makeNow(path, asked);
        --g_running;
        if (!made.picture && !made.dropped && stamp && FileStamp::of(path) == stamp) {
            const QMutexLocker locked(&g_failedLock);
            g_failed.insert(path, { *stamp, forgettings });
        }
        return std::move(made.picture);
    });
}

int running()
{
    return g_running.load();
}

} // namespace ThumbnailLoader

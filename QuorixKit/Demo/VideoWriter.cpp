/*
 * Passes frames from the recorder to an encoder thread through a short queue, so that encoding
 * does not hold up the interface. `startWriting` launches the thread, `append` stamps and queues
 * frames, and the writer ends by `finishWriting`, which encodes what is queued, or
 * `cancelWriting`, which discards it and deletes the movie. The mutex guards the status, error,
 * queue and closing flag. The encoder has no lock: it is used before the thread starts, by the
 * thread while it runs, and after the join.
 */
#include "VideoWriter.h"

#include "DemoRecorder.h"
#include "VideoEncoder/VideoEncoder.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr size_t queueDepth = 2; // frames waiting for the encoder before the input is not ready

// The encoder's library, beside the running program as it is installed, else where the build put
// it; loaded with the first writer and kept. Null when it cannot be loaded.
const VideoEncoder::Functions* encoding()
{
    // Runs once per process, so a failed search is remembered too and not repeated.
    static const VideoEncoder::Functions* const functions = []() -> const VideoEncoder::Functions* {
        QStringList places { QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath() };
#ifdef QUORIX_VIDEO_ENCODER_BUILT
        places.append(QString::fromUtf8(QUORIX_VIDEO_ENCODER_BUILT));
#endif
        for (const QString& place : places) {
            const QString path = place + u'/' + QString::fromLatin1(VideoEncoder::library);
            // RTLD_NOW resolves every function at once, so a missing FFmpeg library shows here and
            // not in the middle of a recording. The handle stays open because the table lies
            // inside the library.
            void* handle = QFileInfo(path).isFile() ? dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)
                                                    : nullptr;
            if (const auto table
                = handle ? reinterpret_cast<VideoEncoder::Table>(dlsym(handle, VideoEncoder::tableName)) : nullptr)
                return table();
        }
        return nullptr;
    }();
    return functions;
}

} // namespace

VideoWriter::VideoWriter(const QString& path, QSize size, int fps, qint64 bitRate)
    : m_path(path)
    , m_encoding(encoding())
{
    if (!m_encoding)
        throw DemoRecorder::Failure(
            u"H.264 video can’t be written: the video encoder is missing from this installation."_s);
    QString error;
    m_encoder = m_encoding->open(path, size, fps, bitRate, error);
    if (!m_encoder)
        throw DemoRecorder::Failure(error);
}

VideoWriter::~VideoWriter()
{
    // An unfinished movie is deleted. A thread that stopped by itself still needs its join, as
    // destroying a joinable `std::thread` ends the program.
    if (status() == Status::writing)
        cancelWriting();
    if (m_thread.joinable())
        m_thread.join();
    m_encoding->free(m_encoder);
}

bool VideoWriter::startWriting()
{
    QString error;
    const bool started = m_encoding->start(m_encoder, error);
    std::lock_guard lock(m_mutex);
    if (!started) {
        m_status = Status::failed;
        m_error = error;
        return false;
    }
    m_status = Status::writing;
    // Launched under the lock, so the thread cannot look at the status before this function is
    // done.
    m_thread = std::thread([this] { run(); });
    return true;
}

VideoWriter::Status VideoWriter::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

// The queue's limit is enforced only by asking here first; `append` does not check it.
bool VideoWriter::isReadyForMoreMediaData() const
{
    std::lock_guard lock(m_mutex);
    return m_status == Status::writing && !m_closing && m_queue.size() < queueDepth;
}

QString VideoWriter::errorDescription() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool VideoWriter::append(QImage frame, double seconds)
{
    std::lock_guard lock(m_mutex);
    if (m_status != Status::writing || m_closing)
        return false;
    // Presentation times only grow, whatever the rounding.
    const qint64 pts = std::max(m_lastPts + 1, qint64(std::llround(seconds * VideoEncoder::timeScale)));
    // Frames at 0.0100 s and 0.0105 s both round to 6 units, so the second is given 7.
    m_lastPts = pts;
    m_queue.push_back({ std::move(frame), pts });
    m_wake.notify_one();
    return true;
}

void VideoWriter::finishWriting()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_status != Status::writing)
            return;
        // The status stays `writing`, which lets the thread work through the queue before it
        // completes the movie.
        m_closing = true;
        m_wake.notify_one();
    }
    // Joined without the lock, which the thread needs in order to end.
    m_thread.join();
}

void VideoWriter::cancelWriting()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_status != Status::writing)
            return;
        // Makes the thread return without a trailer, once the frame in its hands is done.
        m_status = Status::cancelled;
        m_queue.clear();
        m_wake.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
    // Only after the join, as the thread may still have been writing to the file.
    m_encoding->closeFile(m_encoder);
    QFile::remove(m_path);
}

void VideoWriter::fail(const QString& description)
{
    std::lock_guard lock(m_mutex);
    m_status = Status::failed;
    m_error = description;
    m_queue.clear();
}

// The encoder's thread: frames in order, then the end of the movie.
void VideoWriter::run()
{
    for (;;) {
        Pending next;
        {
            std::unique_lock lock(m_mutex);
            // The condition is checked before sleeping, so a notification sent while a frame was
            // being encoded is not lost.
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_closing || m_status != Status::writing; });
            if (m_status != Status::writing)
                return;
            // Tested after the status, so that cancelling drops waiting frames while closing still
            // encodes them.
            if (m_queue.empty())
                break; // closing, nothing left
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        QString error;
        // Encoding runs outside the lock, so the recorder can queue frames and ask for the status
        // meanwhile.
        if (!m_encoding->encode(m_encoder, next.image, next.pts, error))
            return fail(error);
    }
    QString error;
    const bool finished = m_encoding->finish(m_encoder, error);
    std::lock_guard lock(m_mutex);
    if (!finished) {
        m_status = Status::failed;
        m_error = error;
    } else {
        m_status = Status::completed;
    }
}

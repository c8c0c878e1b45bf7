#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace VideoEncoder {
struct Encoder;
struct Functions;
} // namespace VideoEncoder

// Writes frames into an H.264 QuickTime movie through FFmpeg (libx264), which it loads with the first
// writer made (VideoEncoder). Frames are handed over from the caller's thread with their
// presentation time and encoded on a thread of the writer's own; as a real-time input, the writer is
// not ready for more while frames are still waiting for the encoder.
class VideoWriter {
public:
    enum class Status { unknown, writing, completed, failed, cancelled };

    // Prepares the movie at `path` with frames of `size` (even numbers) coming about `fps` times a
    // second, a key frame every `fps` frames and `bitRate` bits per second. Throws
    // `DemoRecorder::Failure` when no H.264 encoder can be opened.
    VideoWriter(const QString& path, QSize size, int fps, qint64 bitRate);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Creates the file and starts the encoder; false (status failed) when it could not.
    bool startWriting();
    Status status() const;
    bool isReadyForMoreMediaData() const;
    // Hands over a frame (32-bit premultiplied BGRA of the writer's size) shown from `seconds`; false
    // when the writer is not writing.
    bool append(QImage frame, double seconds);
    // Encodes what waits, completes the movie and blocks until it is done.
    void finishWriting();
    // Stops at once; what was written of the file is removed.
    void cancelWriting();
    QString errorDescription() const;

private:
    struct Pending {
        QImage image;
        qint64 pts = 0;
    };
    void run();
    void fail(const QString& description);

    QString m_path;
    const VideoEncoder::Functions* m_encoding = nullptr;
    VideoEncoder::Encoder* m_encoder = nullptr;
    qint64 m_lastPts = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    bool m_closing = false;
    Status m_status = Status::unknown;
    QString m_error;
    std::thread m_thread;
};

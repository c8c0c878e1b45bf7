#include "VideoWriter.h"

#include "DemoRecorder.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr AVRational timeBase { 1, 600 }; // presentation times in 1/600 s
constexpr size_t queueDepth = 2; // frames waiting for the encoder before the input is not ready

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

VideoWriter::VideoWriter(const QString& path, QSize size, int fps, qint64 bitRate)
    : m_path(path)
    , m_size(size)
    , m_frameDuration(std::max<qint64>(1, timeBase.den / std::max(1, fps)))
{
    // The encoder's own chatter stays off the terminal; its errors come back through the writer.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        throw DemoRecorder::Failure(
            u"H.264 video can’t be written: this FFmpeg has no libx264 encoder (install libavcodec with libx264)."_s);
    const QByteArray file = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&m_format, nullptr, "mov", file.constData()) < 0 || !m_format)
        throw DemoRecorder::Failure(u"The movie writer couldn’t be made for "_s + path);

    m_codec = avcodec_alloc_context3(encoder);
    m_codec->width = size.width();
    m_codec->height = size.height();
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_codec->time_base = timeBase;
    // The encoder shares its bits out by the frame rate, not by the clock of the presentation times.
    m_codec->framerate = { std::max(1, fps), 1 };
    m_codec->gop_size = std::max(1, fps);
    m_codec->max_b_frames = 0;
    m_codec->bit_rate = bitRate;
    m_codec->colorspace = AVCOL_SPC_SMPTE170M;
    m_codec->color_range = AVCOL_RANGE_MPEG;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(m_codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(m_codec->priv_data, "tune", "zerolatency", 0);
    m_stream = avformat_new_stream(m_format, nullptr);
    if (!m_stream || avcodec_open2(m_codec, encoder, nullptr) < 0
        || avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0)
        throw DemoRecorder::Failure(u"can't add input"_s);
    m_stream->time_base = timeBase;

    m_frame = av_frame_alloc();
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = size.width();
    m_frame->height = size.height();
    m_packet = av_packet_alloc();
    m_scaler = sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_frame || !m_packet || !m_scaler || av_frame_get_buffer(m_frame, 0) < 0)
        throw DemoRecorder::Failure(u"can't add input"_s);
}

VideoWriter::~VideoWriter()
{
    if (status() == Status::writing)
        cancelWriting();
    if (m_thread.joinable())
        m_thread.join();
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    avformat_free_context(m_format);
}

bool VideoWriter::startWriting()
{
    const QByteArray file = QFile::encodeName(m_path);
    int result = avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (result >= 0)
        result = avformat_write_header(m_format, nullptr);
    std::lock_guard lock(m_mutex);
    if (result < 0) {
        m_status = Status::failed;
        m_error = ffmpegError(result);
        return false;
    }
    m_status = Status::writing;
    m_thread = std::thread([this] { run(); });
    return true;
}

VideoWriter::Status VideoWriter::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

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
    const qint64 pts = std::max(m_lastPts + 1, qint64(std::llround(seconds * timeBase.den)));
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
        m_closing = true;
        m_wake.notify_one();
    }
    m_thread.join();
}

void VideoWriter::cancelWriting()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_status != Status::writing)
            return;
        m_status = Status::cancelled;
        m_queue.clear();
        m_wake.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_format->pb)
        avio_closep(&m_format->pb);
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
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_closing || m_status != Status::writing; });
            if (m_status != Status::writing)
                return;
            if (m_queue.empty())
                break; // closing, nothing left
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (av_frame_make_writable(m_frame) < 0)
            return fail(u"The video frame couldn’t be prepared."_s);
        const uint8_t* source[1] = { next.image.constBits() };
        const int stride[1] = { int(next.image.bytesPerLine()) };
        sws_scale(m_scaler, source, stride, 0, m_size.height(), m_frame->data, m_frame->linesize);
        m_frame->pts = next.pts;
        if (!encode(m_frame))
            return;
    }
    if (!encode(nullptr))
        return;
    const int trailer = av_write_trailer(m_format);
    const int closed = avio_closep(&m_format->pb);
    std::lock_guard lock(m_mutex);
    if (trailer < 0 || closed < 0) {
        m_status = Status::failed;
        m_error = ffmpegError(trailer < 0 ? trailer : closed);
    } else {
        m_status = Status::completed;
    }
}

bool VideoWriter::encode(const AVFrame* frame)
{
    int result = avcodec_send_frame(m_codec, frame);
    while (result >= 0) {
        result = avcodec_receive_packet(m_codec, m_packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            break;
        // Each frame lasts until the next; the last one, one frame's time, so the movie keeps it.
        m_packet->duration = m_frameDuration;
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        result = av_interleaved_write_frame(m_format, m_packet);
    }
    fail(ffmpegError(result));
    return false;
}

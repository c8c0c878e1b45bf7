/*
 * Turns a run of images into an H.264 QuickTime movie through FFmpeg, offered to the program as a
 * table of function pointers. `openEncoder` prepares everything but the file, `start` creates it
 * and writes the header, `encode` converts and sends each image, and `finish` drains the codec and
 * writes the trailer. Frames and the final drain share `send`, which moves packets from the codec
 * to the file. The `Encoder` carries the state between these calls without a lock, so the caller
 * must keep their order and `freeEncoder` comes last.
 */
#include "VideoEncoder.h"

#include <QFile>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

using namespace Qt::Literals::StringLiterals;

namespace VideoEncoder {

// The pointers start null, so that `freeEncoder` can release an encoder left half built.
struct Encoder {
    QString path;
    QSize size;
    qint64 frameDuration = 1; // the nominal time of one frame, for the last frame's length
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
};

} // namespace VideoEncoder

namespace {

using VideoEncoder::Encoder;

constexpr AVRational timeBase { 1, VideoEncoder::timeScale };

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

void freeEncoder(Encoder* encoder)
{
    if (!encoder)
        return;
    sws_freeContext(encoder->scaler);
    av_packet_free(&encoder->packet);
    av_frame_free(&encoder->frame);
    avcodec_free_context(&encoder->codec);
    // The file must be closed before the format context that points to it goes; it is still open
    // here after a failed header or drain.
    if (encoder->format && encoder->format->pb)
        avio_closep(&encoder->format->pb);
    avformat_free_context(encoder->format);
    delete encoder;
}

Encoder* openEncoder(const QString& path, QSize size, int fps, qint64 bitRate, QString& error)
{
    // The encoder's own chatter stays off the terminal; its errors come back through the writer.
    av_log_set_level(AV_LOG_ERROR);
    // Asked for by name, since the "preset" and "tune" options set below belong to libx264.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error
            = u"H.264 video can’t be written: this FFmpeg has no libx264 encoder (install libavcodec with libx264)."_s;
        return nullptr;
    }
    auto* e = new Encoder;
    e->path = path;
    e->size = size;
    // In units of 1/600 s: 30 frames a second give 20, and rates above 600 are held at 1.
    e->frameDuration = std::max<qint64>(1, timeBase.den / std::max(1, fps));
    const QByteArray file = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&e->format, nullptr, "mov", file.constData()) < 0 || !e->format) {
        freeEncoder(e);
        error = u"The movie writer couldn’t be made for "_s + path;
        return nullptr;
    }

    e->codec = avcodec_alloc_context3(codec);
    e->codec->width = size.width();
    e->codec->height = size.height();
    e->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e->codec->time_base = timeBase;
    // The encoder shares its bits out by the frame rate, not by the clock of the presentation times.
    e->codec->framerate = { std::max(1, fps), 1 };
    // A key frame at least once per second's worth of frames, so that a player can seek.
    e->codec->gop_size = std::max(1, fps);
    // Without B-frames the packets leave in the order in which they are shown.
    e->codec->max_b_frames = 0;
    e->codec->bit_rate = bitRate;
    // Names the matrix and range that the scaler uses by default; a tag that differed from the
    // conversion would shift the colours in players.
    e->codec->colorspace = AVCOL_SPC_SMPTE170M;
    e->codec->color_range = AVCOL_RANGE_MPEG;
    // QuickTime keeps the codec's parameter sets in the header, not in the stream; the flag counts
    // only if set before the codec is opened.
    if (e->format->oformat->flags & AVFMT_GLOBALHEADER)
        e->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(e->codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(e->codec->priv_data, "tune", "zerolatency", 0);
    e->stream = avformat_new_stream(e->format, nullptr);
    // The parameters are copied after the codec is opened, because opening it produces the header
    // data they include.
    if (!e->stream || avcodec_open2(e->codec, codec, nullptr) < 0
        || avcodec_parameters_from_context(e->stream->codecpar, e->codec) < 0) {
        freeEncoder(e);
        error = u"can't add input"_s;
        return nullptr;
    }
    e->stream->time_base = timeBase;

    e->frame = av_frame_alloc();
    // The buffer allocation below reads the format and size from the frame.
    if (e->frame) {
        e->frame->format = AV_PIX_FMT_YUV420P;
        e->frame->width = size.width();
        e->frame->height = size.height();
    }
    e->packet = av_packet_alloc();
    // Both sizes are the same, so this converts only the pixel format.
    e->scaler = sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!e->frame || !e->packet || !e->scaler || av_frame_get_buffer(e->frame, 0) < 0) {
        freeEncoder(e);
        error = u"can't add input"_s;
        return nullptr;
    }
    return e;
}

bool start(Encoder* e, QString& error)
{
    const QByteArray file = QFile::encodeName(e->path);
    int result = avio_open(&e->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (result >= 0)
        result = avformat_write_header(e->format, nullptr);
    if (result < 0)
        error = ffmpegError(result);
    return result >= 0;
}

// Sends a frame, or the end with none, and writes the packets that come out.
bool send(Encoder* e, const AVFrame* frame, QString& error)
{
    int result = avcodec_send_frame(e->codec, frame);
    while (result >= 0) {
        result = avcodec_receive_packet(e->codec, e->packet);
        // Neither is a failure: the codec wants another frame first, or has been drained.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            break;
        // Each frame lasts until the next; the last one, one frame's time, so the movie keeps it.
        e->packet->duration = e->frameDuration;
        // Writing the header may have changed the stream's time base, so the times are converted
        // even though both began at 1/600 s.
        av_packet_rescale_ts(e->packet, e->codec->time_base, e->stream->time_base);
        e->packet->stream_index = e->stream->index;
        // The muxer takes over the packet's data and leaves it blank for the next round.
        result = av_interleaved_write_frame(e->format, e->packet);
    }
    error = ffmpegError(result);
    return false;
}

bool encode(Encoder* e, const QImage& image, qint64 pts, QString& error)
{
    // The codec may still hold the last picture's buffer; this gives the frame a new one instead
    // of drawing over it.
    if (av_frame_make_writable(e->frame) < 0) {
        error = u"The video frame couldn’t be prepared."_s;
        return false;
    }
    const uint8_t* source[1] = { image.constBits() };
    const int stride[1] = { int(image.bytesPerLine()) };
    sws_scale(e->scaler, source, stride, 0, e->size.height(), e->frame->data, e->frame->linesize);
    e->frame->pts = pts;
    return send(e, e->frame, error);
}

bool finish(Encoder* e, QString& error)
{
    if (!send(e, nullptr, error))
        return false;
    // The trailer holds the index without which the movie cannot be played. The file is closed
    // even if writing it fails, and the trailer's error is the one reported.
    const int trailer = av_write_trailer(e->format);
    const int closed = avio_closep(&e->format->pb);
    if (trailer < 0 || closed < 0) {
        error = ffmpegError(trailer < 0 ? trailer : closed);
        return false;
    }
    return true;
}

void closeFile(Encoder* e)
{
    // Closing sets the pointer to null, so `freeEncoder` does not close the file again.
    if (e->format->pb)
        avio_closep(&e->format->pb);
}

} // namespace

// C linkage keeps the name as `dlsym` looks it up. The entries must follow the order of the fields
// in `Functions`.
extern "C" __attribute__((visibility("default"))) const VideoEncoder::Functions* quorixVideoEncoder()
{
    static const VideoEncoder::Functions functions { openEncoder, start, encode, finish, closeFile, freeEncoder };
    return &functions;
}

/*
 * Demuxes a movie with FFmpeg and decodes its video stream to the end, gathering counts and sizes
 * on the way. The facts of the container and codec come from the stream's parameters, the rest
 * from passing each packet to the decoder and draining the frames it gives back. A file that
 * cannot be opened or has no video stream gives a probe with `opened` false and the other fields
 * at their defaults.
 */
#include "MovieProbe.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Changes the pixel format only, as source and target have the same size. The image owns its
// pixels, so it outlives the frame, which the decoder reuses.
QImage toImage(const AVFrame* frame)
{
    QImage image(frame->width, frame->height, QImage::Format_RGB888);
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* target[1] = { image.bits() };
    // QImage pads each row to a multiple of four bytes: 5 RGB pixels take 15 bytes but the row
    // takes 16. A stride of width times three would slant the picture.
    const int stride[1] = { int(image.bytesPerLine()) };
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
    sws_freeContext(scaler);
    return image;
}

} // namespace

MovieProbe MovieProbe::read(const QString& path)
{
    MovieProbe probe;
    AVFormatContext* format = nullptr;
    // FFmpeg frees the format context itself when opening fails, so nothing is closed here; after
    // this point each return must close it.
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probe;
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
        : -1;
    if (stream < 0) {
        avformat_close_input(&format);
        return probe;
    }
    probe.opened = true;
    probe.container = QString::fromUtf8(format->iformat->name);
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    probe.codec = QString::fromUtf8(avcodec_get_name(parameters->codec_id));
    probe.width = parameters->width;
    probe.height = parameters->height;

    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    // The parameters carry the decoder's setup data from the container, so they are copied in
    // before the decoder is opened.
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, parameters);
    avcodec_open2(context, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes the frames that are ready and stops at a negative answer, be it "needs more input" or
    // "end of stream".
    const auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            if (probe.frames++ == 0)
                probe.firstFrame = toImage(frame);
        }
    };
    probe.level = parameters->level;
    const AVStream* video = format->streams[stream];
    // The duration is in units of the time base: 3000 units of 1/600 second are 5 seconds. An
    // unknown duration is negative and leaves 0.
    if (video->duration > 0)
        probe.duration = double(video->duration) * av_q2d(video->time_base);
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            probe.bytes += packet->size;
            // Zero means that no key frame has been seen yet, so later ones do not overwrite the
            // size.
            if (probe.firstKeyFrameBytes == 0 && (packet->flags & AV_PKT_FLAG_KEY))
                probe.firstKeyFrameBytes = packet->size;
        }
        // A decoder holding frames takes no packet until they are received.
        while (packet->stream_index == stream && avcodec_send_packet(context, packet) == AVERROR(EAGAIN))
            drain();
        drain();
        // The packet is reused, so its data is released after each read, including packets of
        // other streams.
        av_packet_unref(packet);
    }
    // An empty packet tells the decoder that the input has ended. Frames it held back for
    // reordering come out only now; without this step `frames` could fall short.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return probe;
}

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The H.264 encoder and QuickTime muxer (FFmpeg, with libx264 and the rest of its codecs behind it),
// in a library of its own that the video writer loads when a recording starts, so that a launch maps
// none of it. One encoder writes one movie; it is used from one thread at a time.
namespace VideoEncoder {

inline const char* const library = "libquorix-video.so";

struct Encoder;

struct Functions {
    // Prepares the movie at `path` (see VideoWriter); null, with what went wrong in `error`, when no
    // H.264 encoder can be opened.
    Encoder* (*open)(const QString& path, QSize size, int fps, qint64 bitRate, QString& error);
    // Creates the file and writes the movie's header.
    bool (*start)(Encoder* encoder, QString& error);
    // Encodes a frame (32-bit BGRA of the movie's size) shown from `pts` (in 1/600 s).
    bool (*encode)(Encoder* encoder, const QImage& frame, qint64 pts, QString& error);
    // Encodes what the encoder still holds, completes the movie and closes the file.
    bool (*finish)(Encoder* encoder, QString& error);
    // Closes the file where it stands.
    void (*closeFile)(Encoder* encoder);
    void (*free)(Encoder* encoder);
};

// The library's table of functions.
using Table = const Functions* (*)();
inline const char* const tableName = "quorixVideoEncoder";

// Presentation times are in 1/600 s.
inline constexpr int timeScale = 600;

} // namespace VideoEncoder

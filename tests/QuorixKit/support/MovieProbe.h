#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// What a movie file holds, read back through FFmpeg: its video codec, size, level, decoded frames,
// their sizes and the picture of its first frame.
struct MovieProbe {
    bool opened = false;
    QString container; // the demuxer's names, "mov,mp4,m4a,3gp,3g2,mj2" for a QuickTime movie
    QString codec; // "h264"
    int width = 0;
    int height = 0;
    int level = 0; // the H.264 level times ten: 40 is level 4.0
    int frames = 0; // decoded
    qint64 bytes = 0; // of every compressed frame
    qint64 firstKeyFrameBytes = 0;
    double duration = 0; // seconds
    QImage firstFrame; // RGB

    static MovieProbe read(const QString& path);
};

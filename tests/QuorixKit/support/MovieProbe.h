#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// What a movie file holds, read back through FFmpeg: its video codec, size, decoded frames and the
// picture of its first frame.
struct MovieProbe {
    bool opened = false;
    QString container; // the demuxer's names, "mov,mp4,m4a,3gp,3g2,mj2" for a QuickTime movie
    QString codec; // "h264"
    int width = 0;
    int height = 0;
    int frames = 0; // decoded
    QImage firstFrame; // RGB

    static MovieProbe read(const QString& path);
};

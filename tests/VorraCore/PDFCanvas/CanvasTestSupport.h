#pragma once

#include <QImage>
#include <QRect>

// Helpers for reading drawn pictures in the canvas tests.
namespace CanvasTestSupport {

// A pixel noticeably darker than white.
inline bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The smallest rectangle holding every inked pixel of the picture (empty when there is none).
inline QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace CanvasTestSupport

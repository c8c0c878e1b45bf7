#include "LogoBackdrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace LogoBackdrop {

namespace {

// How far, in any one channel, the four corners may be from one another for a plain ground, and a
// pixel reached from the edge from that ground to still be part of it (soft edges and faint shading).
constexpr int kCornerTolerance = 24;
constexpr int kGroundTolerance = 48;
// Below this contrast with the surface a part of the mark does not show; when more than this share
// of the mark would not, the ground stays.
constexpr qreal kShows = 1.6;
constexpr qreal kMostlyHidden = 0.25;

int distance(QRgb one, QRgb two)
{
    return std::max(
        { std::abs(qRed(one) - qRed(two)), std::abs(qGreen(one) - qGreen(two)), std::abs(qBlue(one) - qBlue(two)) });
}

qreal luminance(QRgb c)
{
    const auto channel = [](int value) {
        const qreal v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

qreal contrast(qreal one, qreal two)
{
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

// The pixel with the ground taken out of it: as transparent as it is close to the ground, in the
// colour that, laid over the ground at that opacity, gives the pixel back.
QRgb withoutGround(QRgb pixel, QRgb ground)
{
    const int p[3] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
    const int g[3] = { qRed(ground), qGreen(ground), qBlue(ground) };
    qreal alpha = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] > g[i] && g[i] < 255)
            alpha = std::max(alpha, qreal(p[i] - g[i]) / (255 - g[i]));
        else if (p[i] < g[i] && g[i] > 0)
            alpha = std::max(alpha, qreal(g[i] - p[i]) / g[i]);
    }
    if (alpha <= 0)
        return qRgba(0, 0, 0, 0);
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(int(std::lround((p[i] - g[i]) / alpha + g[i])), 0, 255);
    return qRgba(out[0], out[1], out[2], int(std::lround(alpha * 255)));
}

} // namespace

QImage onSurface(const QImage& logo, const QColor& surface)
{
    if (logo.width() < 3 || logo.height() < 3)
        return logo;
    QImage image = logo.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const auto at = [&image](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };

    const QRgb ground = at(0, 0);
    for (const QRgb corner : { at(0, 0), at(width - 1, 0), at(0, height - 1), at(width - 1, height - 1) }) {
        if (qAlpha(corner) < 255 || distance(corner, ground) > kCornerTolerance)
            return logo;
    }

    // The ground: what is reached from the edges without crossing the mark.
    std::vector<char> isGround(size_t(width) * size_t(height), 0);
    std::vector<int> waiting;
    const auto reach = [&](int x, int y) {
        const size_t index = size_t(y) * size_t(width) + size_t(x);
        const QRgb pixel = at(x, y);
        if (isGround[index] || qAlpha(pixel) < 255 || distance(pixel, ground) > kGroundTolerance)
            return;
        isGround[index] = 1;
        waiting.push_back(int(index));
    };
    for (int x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!waiting.empty()) {
        const int index = waiting.back();
        waiting.pop_back();
        const int x = index % width;
        const int y = index / width;
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < width)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < height)
            reach(x, y + 1);
    }

    // Whether the mark shows on the surface.
    const qreal surfaceLuminance = luminance(surface.rgb());
    qsizetype mark = 0;
    qsizetype hidden = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isGround[size_t(y) * size_t(width) + size_t(x)] || qAlpha(at(x, y)) == 0)
                continue;
            ++mark;
            if (contrast(luminance(at(x, y)), surfaceLuminance) < kShows)
                ++hidden;
        }
    }
    if (mark == 0 || qreal(hidden) > kMostlyHidden * qreal(mark))
        return logo;

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isGround[size_t(y) * size_t(width) + size_t(x)])
                at(x, y) = withoutGround(at(x, y), ground);
        }
    }
    return image;
}

} // namespace LogoBackdrop

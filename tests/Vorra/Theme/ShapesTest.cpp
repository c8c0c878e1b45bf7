/*
 * Draws each case twice into images of the same size, once through Shapes and once with an
 * antialiased QPainter rounded rectangle, and compares the two pixel by pixel. The painter's
 * version serves as the reference, so no picture has to be stored. The cases vary width, scale,
 * clipping and position.
 */
#include "Theme/Shapes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Case {
    const char* name;
    QRectF rect;
    qreal radius;
    qreal width; // 0: filled
    qreal scale;
    bool clipped;
};

// The shape as one smooth rounded rectangle, the way it is drawn when it does not lie on whole pixels.
void drawSmooth(QPainter& painter, const Case& c, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (c.width == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(c.rect, c.radius, c.radius);
        return;
    }
    // A pen is centred on its path, so the path moves in by half the width to keep the outline
    // inside the rectangle. For the card outline of width 1, 180 by 120 at (10, 10) becomes 179 by
    // 119 at (10.5, 10.5), and the radius 12 becomes 11.5.
    const qreal half = c.width / 2;
    painter.setPen(QPen(color, c.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(c.rect.adjusted(half, half, -half, -half), c.radius - half, c.radius - half);
}

QImage drawn(const Case& c, bool smooth)
{
    // The size is in device pixels, 440 by 320 at scale 2, while the device pixel ratio lets the
    // cases keep their logical coordinates.
    QImage image(QSize(220, 160) * c.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The clip spans x from 30 to 120 and y from 20 to 220, which cuts off the card's left, right
    // and top edges and leaves part of the bottom one. Drawing that dropped the caller's clip
    // would show outside it.
    if (c.clipped)
        painter.setClipRect(QRectF(30, 20, 90, 200));
    // Partly transparent, so a pixel painted twice where runs and corners meet would come out
    // darker than the reference.
    const QColor color(40, 90, 160, 200);
    if (smooth)
        drawSmooth(painter, c, color);
    else if (c.width == 0)
        Shapes::fillRounded(painter, c.rect, c.radius, color);
    else
        Shapes::strokeInside(painter, c.rect, c.radius, color, c.width);
    return image;
}

} // namespace

// A card or a field on whole pixels is drawn as plain runs with smooth corners: it must look the
// same, pixel for pixel, as the one smooth shape drawn anywhere else.
TEST(ShapesTest, RoundedShapesOnWholePixelsLookAsTheSmoothShapeDoes)
{
    const Case cases[] = {
        { "card fill", QRectF(10, 10, 180, 120), 12, 0, 1, false },
        { "card outline", QRectF(10, 10, 180, 120), 12, 1, 1, false },
        { "thick outline", QRectF(4, 6, 200, 90), 8, 2, 1, false },
        { "twice the pixels", QRectF(10, 10, 180, 120), 12, 1, 2, false },
        { "filled twice the pixels", QRectF(10, 10, 180, 120), 12, 0, 2, false },
        { "clipped by the caller", QRectF(10, 10, 180, 120), 12, 1, 1, true },
        { "filled and clipped", QRectF(10, 10, 180, 120), 12, 0, 1, true },
        { "between pixels", QRectF(10.5, 10.25, 180, 120), 12, 1, 1, false },
        { "small", QRectF(10, 10, 20, 14), 6, 1, 1, false },
    };
    for (const Case& c : cases) {
        const QImage fast = drawn(c, false);
        const QImage smooth = drawn(c, true);
        int differing = 0;
        int worst = 0;
        for (int y = 0; y < fast.height(); ++y) {
            for (int x = 0; x < fast.width(); ++x) {
                const QRgb a = fast.pixel(x, y);
                const QRgb b = smooth.pixel(x, y);
                const int difference = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
                worst = std::max(worst, difference);
                // Differences of up to 2 levels in a channel are let pass as rounding; the
                // comparison adds 1 for each pixel beyond that.
                differing += difference > 2;
            }
        }
        EXPECT_EQ(differing, 0) << c.name << ": worst " << worst;
    }
}

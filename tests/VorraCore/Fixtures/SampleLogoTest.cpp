#include "Fixtures/SampleLogo.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SampleLogo, BadgeOnWhite)
{
    const std::optional<QImage> logo = Fixtures::logoImage();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(240, 240));
    EXPECT_FALSE(logo->hasAlphaChannel());
    // White margin and corners outside the rounded square, green inside it.
    for (const QPoint corner : { QPoint(0, 0), QPoint(239, 239), QPoint(24, 24), QPoint(215, 24), QPoint(120, 5) })
        EXPECT_EQ(logo->pixel(corner), qRgb(255, 255, 255)) << corner.x() << "," << corner.y();
    EXPECT_EQ(logo->pixel(40, 200), qRgb(31, 92, 74));
    // The cream initials sit in the middle band, clear of the top.
    int cream = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 240; ++x) {
            const QRgb p = logo->pixel(x, y);
            if (std::abs(qRed(p) - 243) + std::abs(qGreen(p) - 231) + std::abs(qBlue(p) - 201) < 12) {
                ++cream;
                EXPECT_GE(y, 72) << x;
            }
        }
    }
    EXPECT_GT(cream, 500);
    EXPECT_EQ(*Fixtures::logoImage(), *logo);
}

} // namespace

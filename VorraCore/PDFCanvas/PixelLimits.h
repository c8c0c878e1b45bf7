#pragma once

#include <QtGlobal>

// The largest pictures made or read, so that a huge page or image file asks for a refusal rather
// than gigabytes. A page bitmap (4 bytes a pixel) stays within 160 MB; a decoded image file within
// the 256 MB the image reader allows.
namespace PixelLimits {

inline constexpr qint64 maxPageBitmapPixels = 40'000'000;
inline constexpr qint64 maxImageFilePixels = 64'000'000;
// The widest and tallest picture the drawing library makes.
inline constexpr int maxBitmapSide = 32767;

} // namespace PixelLimits

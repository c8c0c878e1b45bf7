#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Reading the first picture of an image file (logos, receipt images) and writing pictures as PNG
// or JPEG files (generated receipts, screenshots).
namespace ImageFile {

// The first image of the file at `path`, turned upright as its orientation tag says; any format
// the image readers know, HEIC and HEIF included. Nothing when the file is missing, damaged, not an
// image, or larger than 64 megapixels.
std::optional<QImage> load(const QString& path);

// The first image of the file like `load`, but scaled down, proportions kept, to at most
// `maxPixels` pixels. A larger JPEG is decoded at a half, a quarter or an eighth of its size, so a
// photo of any size is read without holding it whole; other formats are decoded whole first and
// so stay within `load`'s limit.
std::optional<QImage> loadWithin(const QString& path, qint64 maxPixels);

// Whether `loadWithin` refuses the file for its size alone: it declares a picture of more than 64
// megapixels in a format that cannot be decoded smaller (anything but JPEG; HEIF is not asked).
bool pastPixelLimit(const QString& path);

// Writes the image as a single-image PNG file, replacing any file there (not atomically).
// Throws FileError when the file cannot be written.
void writePNG(const QImage& image, const QString& path);

// Writes the image as a single-image JPEG file of the given quality (0 to 1), replacing any file
// there (not atomically). Throws FileError when the file cannot be written.
void writeJPEG(const QImage& image, const QString& path, double quality);

} // namespace ImageFile

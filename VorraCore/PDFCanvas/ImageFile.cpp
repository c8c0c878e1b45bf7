/*
 * Reads image files into memory and writes images out as PNG or JPEG. Both loaders try the HEIF
 * check first and otherwise use a Qt reader that goes by the file's content, so a wrong extension
 * does not matter. A read that fails gives an empty optional, while a write that fails throws
 * FileError. Nothing is kept between calls.
 */
#include "ImageFile.h"

#include "HeifImage.h"
#include "PixelLimits.h"
#include "Support/FileError.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The most memory one decoded picture may take, in megabytes (4 bytes a pixel).
constexpr int kAllocationLimitMB = int(PixelLimits::maxImageFilePixels * 4 / (1024 * 1024)) + 1;

void write(const QImage& image, const QString& path, const QByteArray& format, std::optional<int> quality)
{
    QImageWriter writer(path, format);
    if (quality)
        writer.setQuality(*quality);
    // A null image is refused before the writer touches the path, and ends in the same error as a
    // failed write.
    if (image.isNull() || !writer.write(image))
        throw FileError(u"The file “%1” couldn’t be saved."_s.arg(QFileInfo(path).fileName()));
}

} // namespace

namespace ImageFile {

std::optional<QImage> load(const QString& path)
{
    // Only regular files: a device or a pipe could be read without end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (HeifImage::isHeif(path))
        return HeifImage::load(path, PixelLimits::maxImageFilePixels);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    // The declared size is checked before decoding, in 64 bits because 65536 × 65536 would
    // overflow an int. A file that declares no size goes on to the read, under the allocation
    // limit.
    if (size.isValid() && qint64(size.width()) * size.height() > PixelLimits::maxImageFilePixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> loadWithin(const QString& path, qint64 maxPixels)
{
    if (!QFileInfo(path).isFile() || maxPixels < 1)
        return std::nullopt;
    std::optional<QImage> image;
    if (HeifImage::isHeif(path)) {
        // The general limit is passed, not `maxPixels`: the HEIF loader refuses a larger picture
        // instead of shrinking it, and the scaling below does the rest.
        image = HeifImage::load(path, PixelLimits::maxImageFilePixels);
    } else {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(kAllocationLimitMB);
        const QSize size = reader.size();
        const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (pixels > maxPixels && reader.format() == "jpeg") {
            // The JPEG decoder halves, quarters or eighths a picture while decoding it, without ever
            // holding it whole. Asking for exactly such a size keeps it from scaling again after.
            int divisor = 2;
            const auto reduced = [&](int d) { return QSize((size.width() + d - 1) / d, (size.height() + d - 1) / d); };
            // With `maxPixels` 1,000,000, a 4000 × 3000 JPEG gives 3,000,000 pixels at 2 and
            // 750,000 at 4, so it stops at 4. At 8 the result may still be too large and is scaled
            // again below.
            while (divisor < 8 && qint64(reduced(divisor).width()) * reduced(divisor).height() > maxPixels)
                divisor *= 2;
            reader.setScaledSize(reduced(divisor));
        } else if (pixels > PixelLimits::maxImageFilePixels) {
            return std::nullopt;
        }
        QImage read = reader.read();
        if (!read.isNull())
            image = std::move(read);
    }
    if (!image)
        return std::nullopt;
    const qint64 pixels = qint64(image->width()) * image->height();
    if (pixels > maxPixels) {
        // Area changes with the square of the side, hence the root: 2500 × 1250 for 1,000,000
        // pixels gives about 0.566, so 1414 × 707.
        const double factor = std::sqrt(double(maxPixels) / double(pixels));
        const QSize size(std::max(1, int(image->width() * factor)), std::max(1, int(image->height() * factor)));
        QImage scaled = image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull())
            return std::nullopt;
        image = std::move(scaled);
    }
    return image;
}

bool pastPixelLimit(const QString& path)
{
    if (!QFileInfo(path).isFile() || HeifImage::isHeif(path))
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() > PixelLimits::maxImageFilePixels
        && reader.format() != "jpeg";
}

void writePNG(const QImage& image, const QString& path)
{
    write(image, path, QByteArrayLiteral("png"), std::nullopt);
}

void writeJPEG(const QImage& image, const QString& path, double quality)
{
    // NaN and infinities count as full quality, since neither would survive rounding to an int;
    // 0.85 becomes 85.
    const double unit = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    write(image, path, QByteArrayLiteral("jpeg"), int(std::lround(unit * 100)));
}

} // namespace ImageFile

#include "PDFPages.h"

#include "PixelLimits.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <cmath>

namespace {

// The whole number of pixels of a side, or nothing when it is not a usable size. The tiny allowance
// keeps a product such as 595.28 × (520 / 595.28) at 520 rather than 519.
std::optional<int> pixelSide(double pixels)
{
    if (!std::isfinite(pixels) || pixels < 1 || pixels > PixelLimits::maxPageBitmapPixels)
        return std::nullopt;
    return int(std::trunc(pixels + 1e-9));
}

} // namespace

namespace PDFPages {

std::optional<QImage> image(QPdfDocument& document, int page, double pixelWidth)
{
    const QSizeF box = document.pagePointSize(page);
    if (!(box.width() > 0) || !(box.height() > 0))
        return std::nullopt;
    const double scale = pixelWidth / box.width();
    const auto width = pixelSide(box.width() * scale);
    const auto height = pixelSide(box.height() * scale);
    if (!width || !height || qint64(*width) * *height > PixelLimits::maxPageBitmapPixels)
        return std::nullopt;
    const QImage drawn = document.render(page, QSize(*width, *height));
    if (drawn.isNull())
        return std::nullopt;
    // The page is drawn over transparency; its picture is opaque, on white.
    QImage picture(drawn.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return picture;
}

bool looksLikePDF(const QByteArray& head)
{
    return head.left(1024).contains("%PDF-");
}

QList<QImage> images(const QByteArray& data, double pixelWidth, std::optional<int> pageLimit)
{
    // A PDF declares itself within its first kilobyte; anything else is not handed to the reader.
    if (!looksLikePDF(data) || !std::isfinite(pixelWidth) || pixelWidth < 1)
        return {};
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        return {};
    int pages = document.pageCount();
    if (pageLimit)
        pages = std::min(pages, std::max(*pageLimit, 0));
    QList<QImage> result;
    for (int page = 0; page < pages; ++page) {
        if (auto picture = image(document, page, pixelWidth))
            result.append(std::move(*picture));
    }
    return result;
}

} // namespace PDFPages

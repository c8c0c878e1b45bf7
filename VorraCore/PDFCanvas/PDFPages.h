#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

// Pictures of the pages of a PDF: the document preview and the receipt thumbnails.
namespace PDFPages {

// Every page of the PDF in `data`, in page order (only the first `pageLimit` pages when one is given),
// each rendered on white `pixelWidth` pixels wide with its height in proportion (both truncated).
// Bytes that are not a readable PDF give an empty list; a page that cannot be drawn, or whose
// picture would pass 40 megapixels, is left out without a gap.
QList<QImage> images(const QByteArray& data, double pixelWidth, std::optional<int> pageLimit = std::nullopt);

} // namespace PDFPages

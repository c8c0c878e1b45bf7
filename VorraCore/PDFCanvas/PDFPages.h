#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

class QPdfDocument;

// Pictures of the pages of a PDF: the document preview and the receipt thumbnails.
namespace PDFPages {

// Every page of the PDF in `data`, in page order (only the first `pageLimit` pages when one is given),
// each rendered on white `pixelWidth` pixels wide with its height in proportion (both truncated).
// Bytes that are not a readable PDF give an empty list; a page that cannot be drawn, or whose
// picture would pass 40 megapixels, is left out without a gap.
QList<QImage> images(const QByteArray& data, double pixelWidth, std::optional<int> pageLimit = std::nullopt);

// One page of an open document, rendered on white `pixelWidth` pixels wide with its height in
// proportion (both truncated); nothing when the page cannot be drawn or would pass 40 megapixels.
std::optional<QImage> image(QPdfDocument& document, int page, double pixelWidth);

// Whether the bytes declare a PDF within their first kilobyte; other bytes are never handed to the reader.
bool looksLikePDF(const QByteArray& head);

} // namespace PDFPages

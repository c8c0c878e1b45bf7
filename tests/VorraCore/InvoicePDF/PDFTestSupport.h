#pragma once

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>
#include <zbar.h>

// Reading rendered documents back: the text layer of every page, and the QR codes in a picture.
namespace PDFTestSupport {

struct LoadedPDF {
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
    explicit LoadedPDF(QByteArray pdf)
        : bytes(std::move(pdf))
        , buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
};

// The text of each page, in page order; empty for bytes that are not a PDF.
inline QStringList pageTexts(const QByteArray& pdf)
{
    LoadedPDF loaded(pdf);
    QStringList pages;
    for (int page = 0; page < loaded.document.pageCount(); ++page)
        pages.append(loaded.document.getAllText(page).text());
    return pages;
}

// The texts of the QR codes zbar finds in the picture.
inline QStringList readQRCodes(const QImage& picture)
{
    using namespace zbar;
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(gray.width() * gray.height());
    for (int row = 0; row < gray.height(); ++row)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(row)), gray.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(scanner, image);
    QStringList found;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol))
        found.append(QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol))));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

} // namespace PDFTestSupport

#pragma once

#include "support/Patience.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zbar.h>

// Reading rendered documents back: the text layer of every page, as Qt Pdf and as poppler's
// pdftotext read it, and the QR codes in a picture.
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

// How pdftotext arranges what it reads: in its reading order, or each line as it lies on the page.
enum class Reading { flow, layout };

// The text pdftotext (poppler-utils, in scripts/packages.txt) reads from the PDF, one form feed
// after each page; empty, with a failure added, when it cannot be run. It orders text by where it
// lies on the page rather than by when it was drawn, as a reader copying from the page meets it.
inline QString popplerText(const QByteArray& pdf, Reading reading)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("document.pdf")));
    if (program.isEmpty() || !folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot run pdftotext on a written PDF";
        return {};
    }
    file.close();
    QStringList arguments { QStringLiteral("-enc"), QStringLiteral("UTF-8") };
    if (reading == Reading::layout)
        arguments.append(QStringLiteral("-layout"));
    arguments << file.fileName() << QStringLiteral("-");
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kPatientMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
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

/*
 * Draws receipts, saves them as PNG, JPEG or PDF in a test folder, and checks that
 * ReceiptScanner::scan reads the printed fields back. The tests draw the same
 * ReceiptPictures::shortReceipt and differ in how it reaches recognition: as a plain picture,
 * inside a PDF, stored on its side, or too large to read at full size. They all call
 * expectShortReceipt, so a change to the drawn receipt must be matched there.
 */
#include "PDFCanvas/ImageFile.h"
#include "ReceiptPictures.h"
#include "ReceiptTestFiles.h"
#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"
#include "support/TestValues.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTransform>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

// Receipts read back by text recognition. Each test recognises one picture, so they are few.

namespace {

// Page size in points. At 2.5 pixels a point the picture is 750 × 1300 pixels; rows that need more
// than 520 points give a null picture.
constexpr double kWidth = 300;
constexpr double kHeight = 520;

void expectShortReceipt(const ReceiptGuess& guess)
{
    EXPECT_EQ(guess.vendor.toStdString(), "Lotus Paper Mart") << guess.text.toStdString();
    EXPECT_EQ(isoDay(guess.date), "2025-03-12");
    EXPECT_EQ(guess.total, 118000);
    EXPECT_EQ(guess.tax, 18000);
    // The outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(guess.taxSplit, (TaxSplit { 9000, 9000, 0, 0 }));
    EXPECT_EQ(guess.gstin.toStdString(), ReceiptPictures::shopGSTIN().toStdString());
    EXPECT_EQ(guess.currency, u"INR"_s);
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The JPEG with an Exif block recording the orientation a viewer applies (6: turn clockwise).
QByteArray withOrientation(const QByteArray& jpegBytes, quint16 orientation)
{
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" // big-endian TIFF header, first directory at 8
                                          "0001" // one entry
                                          "011200030000000100000000" // Orientation, SHORT, 1 value
                                          "00000000"); // no next directory
    // The value sits at byte 18: after 8 of header, 2 of entry count, 2 of tag, 2 of type and 4 of
    // value count.
    qToBigEndian<quint16>(orientation, tiff.data() + 18);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1") + QByteArray(2, '\0') + payload;
    // A JPEG segment length counts its own two bytes but not the marker: 32 + 2 = 34.
    qToBigEndian<quint16>(quint16(payload.size() + 2), segment.data() + 2);
    return jpegBytes.left(2) + segment + jpegBytes.mid(2);
}

} // namespace

TEST(ReceiptOCR, ReadsAReceiptPicture)
{
    ReceiptFolder folder;
    const QImage picture = ReceiptPictures::picture(ReceiptPictures::shortReceipt(), kWidth, kHeight, 2.5);
    const QString path = folder.path(u"lotus.png"_s);
    ImageFile::writePNG(picture, path);
    const ReceiptScanner::Result result = ReceiptScanner::scan(path, DateOrder::dmy, kToday);
    expectShortReceipt(result.guess);
    EXPECT_EQ(result.files, (QList<ReceiptScanner::File> { { u"lotus.png"_s, std::nullopt, path } }));
}

TEST(ReceiptOCR, ReadsAScannedPDFWithoutTextLayer)
{
    ReceiptFolder folder;
    const QString path
        = folder.write(u"scan.pdf"_s, ReceiptPictures::scannedPDF(ReceiptPictures::shortReceipt(), kWidth, kHeight));
    expectShortReceipt(ReceiptScanner::scan(path, DateOrder::dmy, kToday).guess);
}

TEST(ReceiptOCR, ReadsASidewaysPhotoUpright)
{
    // Stored turned a quarter anticlockwise, with the tag that turns it back.
    ReceiptFolder folder;
    const QImage upright = ReceiptPictures::picture(ReceiptPictures::shortReceipt(), kWidth, kHeight, 2.5);
    const QImage sideways = upright.transformed(QTransform().rotate(-90));
    const QString path = folder.write(u"photo.jpg"_s, withOrientation(jpeg(sideways), 6));
    expectShortReceipt(ReceiptScanner::scan(path, DateOrder::dmy, kToday).guess);
}

TEST(ReceiptOCR, ReadsAHugePhotoScaledDown)
{
    // 12,000 × 9,000 pixels, the receipt printed large in it: read within 40 megapixels.
    const QImage small = ReceiptPictures::picture(ReceiptPictures::shortReceipt(), kWidth, kHeight, 2.5)
                             .convertToFormat(QImage::Format_Grayscale8);
    // 750 × 1300 becomes 4500 × 7800, which fits from column 3000 and row 500: it ends at column
    // 7500 of 12,000 and row 8300 of 9,000. The copy below relies on the width fitting, as its
    // loop bounds the rows only; in this format one pixel is one byte.
    const QImage large = small.scaled(small.size() * 6);
    QImage photo(12'000, 9'000, QImage::Format_Grayscale8);
    ASSERT_FALSE(photo.isNull());
    photo.fill(255);
    for (int y = 0; y < large.height() && 500 + y < photo.height(); ++y)
        std::memcpy(photo.scanLine(500 + y) + 3000, large.constScanLine(y), size_t(large.width()));
    ReceiptFolder folder;
    const QString path = folder.write(u"huge.jpg"_s, jpeg(photo));
    // Frees the 108 MB of pixels before the file is decoded again.
    photo = QImage();

    const std::optional<QImage> loaded = ImageFile::loadWithin(path, 40'000'000);
    ASSERT_TRUE(loaded);
    EXPECT_LE(qint64(loaded->width()) * loaded->height(), 40'000'000);
    EXPECT_NEAR(double(loaded->width()) / loaded->height(), 12'000.0 / 9'000.0, 0.01);
    expectShortReceipt(ReceiptScanner::scan(path, DateOrder::dmy, kToday).guess);
}

/*
 * Turns requests and readings into bytes and back with QDataStream, and makes a reading out of a
 * request with QPdfDocument. Encoders and decoders mirror each other field by field, so a change
 * of order, type or version on one side has to be made on the other. Each message starts with its
 * own mark, and the decoders give nothing back when a mark, count, size or the end of the data is
 * not as expected. readHere() keeps its pages, texts and number of pictures within the limits
 * decodeReading() enforces.
 */
#include "PDFReadingWire.h"

#include "PDFCanvas/PDFPages.h"
#include "PDFCanvas/PixelLimits.h"

#include <QBuffer>
#include <QDataStream>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QtEndian>

#include <cstring>

namespace PDFReadingWire {

namespace {

constexpr quint32 kRequestMark = 0x56505251; // "VPRQ"
constexpr quint32 kReadingMark = 0x56505244; // "VPRD"
// Fixed so that the layout does not follow the Qt in use; each stream here sets it before its
// first field.
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_4;

void writePicture(QDataStream& out, const std::optional<QImage>& picture)
{
    const QImage image = picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
    out << !image.isNull();
    if (image.isNull())
        return;
    out << qint32(image.width()) << qint32(image.height());
    // Rows are copied one by one, so what is written does not depend on the image's bytes per
    // line. The pixels go as they lie in memory, without the stream's byte order conversion, so
    // both ends have to share a byte order.
    const qsizetype row = qsizetype(image.width()) * 4;
    QByteArray bits(row * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bits.data() + row * y, image.constScanLine(y), size_t(row));
    out << bits;
}

// A picture as written, or nothing when what is there is no picture within the page bitmap's limits.
std::optional<std::optional<QImage>> readPicture(QDataStream& in)
{
    bool present = false;
    in >> present;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // The outer optional is present and the inner one empty: a picture that was not drawn.
    // Returning nullopt instead would say that the data is malformed.
    if (!present)
        return std::optional<std::optional<QImage>>(std::in_place);
    qint32 width = 0;
    qint32 height = 0;
    in >> width >> height;
    // The size is checked before the image is allocated, and multiplied in 64 bits, where the
    // product of two qint32 values cannot overflow.
    if (in.status() != QDataStream::Ok || width < 1 || height < 1
        || qint64(width) * height > PixelLimits::maxPageBitmapPixels)
        return std::nullopt;
    QByteArray bits;
    in >> bits;
    const qsizetype row = qsizetype(width) * 4;
    // The length has to match exactly, since the copy below reads `height` full rows from it.
    if (in.status() != QDataStream::Ok || bits.size() != row * height)
        return std::nullopt;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bits.constData() + row * y, size_t(row));
    return std::optional<QImage>(image);
}

} // namespace

Framing framing(const Request& request)
{
    Framing framing;
    QDataStream before(&framing.before, QIODevice::WriteOnly);
    before.setVersion(kVersion);
    // The PDF is written as the stream writes a byte array: its length, then its bytes. The mark and
    // the length are the request's head.
    before << kRequestMark << quint32(request.pdf.size());
    QDataStream after(&framing.after, QIODevice::WriteOnly);
    after.setVersion(kVersion);
    // These 8 bytes, and 12 for each picture (a qint32 and a double), are what requestSize()
    // counts on.
    after << qint32(request.textPages) << qint32(request.pictures.size());
    for (const auto& [page, width] : request.pictures)
        after << qint32(page) << width;
    return framing;
}

QByteArray encode(const Request& request)
{
    const Framing framed = framing(request);
    return framed.before + request.pdf + framed.after;
}

std::optional<Request> decodeRequest(QByteArray bytes)
{
    Request request;
    quint32 pdfSize = 0;
    {
        // The stream shares the storage of `bytes`, so it lives in a scope of its own: it has to
        // be gone before the PDF is cut out below, or that would copy the data.
        QDataStream in(bytes);
        in.setVersion(kVersion);
        quint32 mark = 0;
        qint32 textPages = 0;
        qint32 pictures = 0;
        in >> mark >> pdfSize;
        // The bound on pdfSize is tested before the casts to int, so they fit. When the PDF is cut
        // short, skipRawData() returns less than was asked for.
        if (in.status() != QDataStream::Ok || mark != kRequestMark || pdfSize > kLargestPDF
            || in.skipRawData(int(pdfSize)) != int(pdfSize))
            return std::nullopt;
        in >> textPages >> pictures;
        if (in.status() != QDataStream::Ok || textPages < 0 || textPages > kMostPages || pictures < 0
            || pictures > kMostPictures)
            return std::nullopt;
        request.textPages = textPages;
        for (qint32 i = 0; i < pictures; ++i) {
            qint32 page = 0;
            double width = 0;
            in >> page >> width;
            // Whether the page exists cannot be told before the PDF is open; readHere() gives an
            // absent picture for one past its end.
            if (in.status() != QDataStream::Ok || page < 0)
                return std::nullopt;
            request.pictures.append({ page, width });
        }
        if (!in.atEnd())
            return std::nullopt;
    }
    // The PDF is taken where it lies in the bytes given, not copied out of them.
    bytes.remove(0, kRequestHeadSize);
    bytes.truncate(pdfSize);
    request.pdf = std::move(bytes);
    return request;
}

qsizetype requestSize(QByteArrayView head)
{
    if (head.size() < kRequestHeadSize)
        return -1;
    // The length stands behind the four bytes of the mark, big-endian as QDataStream writes by
    // default.
    const quint32 pdfSize = qFromBigEndian<quint32>(head.data() + 4);
    // A PDF of 1000 bytes gives 8 + 1000 + 8 + 4 * 12 = 1064, which is reached with four pictures.
    // The mark and the bound on the length are left to decodeRequest().
    return kRequestHeadSize + qsizetype(pdfSize) + 8 + kMostPictures * 12;
}

QByteArray encode(const Reading& reading)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kVersion);
    out << kReadingMark << reading.readable << qint32(reading.pageCount) << qint32(reading.pages.size());
    for (const Page& page : reading.pages)
        out << page.size.width() << page.size.height() << page.text;
    out << qint32(reading.pictures.size());
    for (const std::optional<QImage>& picture : reading.pictures)
        writePicture(out, picture);
    return bytes;
}

std::optional<Reading> decodeReading(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(kVersion);
    quint32 mark = 0;
    Reading reading;
    qint32 pageCount = 0;
    qint32 pages = 0;
    in >> mark >> reading.readable >> pageCount >> pages;
    // Only the first pages travel, so `pages` may be less than pageCount but not more.
    if (in.status() != QDataStream::Ok || mark != kReadingMark || pageCount < 0 || pages < 0 || pages > kMostPages
        || pages > pageCount)
        return std::nullopt;
    reading.pageCount = pageCount;
    for (qint32 i = 0; i < pages; ++i) {
        double width = 0;
        double height = 0;
        Page page;
        in >> width >> height >> page.text;
        if (in.status() != QDataStream::Ok || page.text.size() > kLongestPageText)
            return std::nullopt;
        page.size = QSizeF(width, height);
        reading.pages.append(page);
    }
    qint32 pictures = 0;
    in >> pictures;
    if (in.status() != QDataStream::Ok || pictures < 0 || pictures > kMostPictures)
        return std::nullopt;
    for (qint32 i = 0; i < pictures; ++i) {
        std::optional<std::optional<QImage>> picture = readPicture(in);
        if (!picture)
            return std::nullopt;
        reading.pictures.append(std::move(*picture));
    }
    if (!in.atEnd())
        return std::nullopt;
    return reading;
}

Reading readHere(const Request& request)
{
    Reading reading;
    if (!PDFPages::looksLikePDF(request.pdf))
        return reading;
    QByteArray bytes = request.pdf;
    // The bytes and the buffer are declared before the document, so they are destroyed after it
    // and stay valid for as long as it may read from them.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return reading;
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        return reading;
    reading.readable = true;
    // Kept from going negative, as decodeReading() refuses a negative count.
    reading.pageCount = std::max(document.pageCount(), 0);
    for (int page = 0; page < std::min({ request.textPages, reading.pageCount, kMostPages }); ++page) {
        QString text = document.getAllText(page).text();
        // Keeps a surrogate pair whole: when the last character that would fit is the first half
        // of a pair, the text is cut at 999,999 instead of 1,000,000.
        if (text.size() > kLongestPageText)
            text.truncate(text[kLongestPageText - 1].isHighSurrogate() ? kLongestPageText - 1 : kLongestPageText);
        reading.pages.append({ document.pagePointSize(page), text });
    }
    // A page past the end still adds an absent entry, so each picture stands at the same index as
    // its request.
    for (const auto& [page, width] :
        request.pictures.first(std::min<qsizetype>(request.pictures.size(), kMostPictures)))
        reading.pictures.append(page < reading.pageCount ? PDFPages::image(document, page, width) : std::nullopt);
    return reading;
}

} // namespace PDFReadingWire

#pragma once

#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"
#include "Tax/GSTIN.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

#include <optional>

// Shop receipts drawn the way a till prints them, as pictures and as PDFs, for reading back.
// Shared by the receipt tests and the receipt benchmarks.
namespace ReceiptPictures {

using namespace Qt::Literals::StringLiterals;

// One printed row: a label on the left and, when given, an amount set flush right.
struct Row {
    QString left;
    QString right;
    bool bold = false;
};

inline QString shopGSTIN()
{
    return GSTIN::make(u"29", u"ABCDE1234F", u'1');
}

// A short receipt: vendor, GSTIN, date, two items, CGST and SGST, and the total in rupees.
inline QList<Row> shortReceipt()
{
    return {
        { u"LOTUS PAPER MART"_s, {}, true },
        { u"12 MG Road, Bengaluru"_s, {} },
        { u"GSTIN: "_s + shopGSTIN(), {} },
        { u"Bill No: 4411"_s, {} },
        { u"Date: 12/03/2025"_s, {} },
        { u"Notebooks"_s, u"600.00"_s },
        { u"Gel pens"_s, u"400.00"_s },
        { u"Sub Total"_s, u"1,000.00"_s },
        { u"CGST @ 9%"_s, u"90.00"_s },
        { u"SGST @ 9%"_s, u"90.00"_s },
        { u"Grand Total"_s, u"Rs. 1,180.00"_s, true },
        { u"Thank you, visit again"_s, {} },
    };
}

// A full one-page shop receipt of some forty rows.
inline QList<Row> longReceipt()
{
    QList<Row> rows = {
        { u"TAX INVOICE"_s, {} },
        { u"KESAR TEXTILE HOUSE"_s, {}, true },
        { u"Shop 14, Linking Road, Bandra West"_s, {} },
        { u"Mumbai 400050, Maharashtra"_s, {} },
        { u"GSTIN: "_s + GSTIN::make(u"27", u"AAPFU0939F", u'1'), {} },
        { u"Bill No: KT/24-25/01873"_s, {} },
        { u"Date: 12/03/2025   Time: 18:42"_s, {} },
    };
    // Twenty items of 200.00 to 390.00: 5,900.00 before tax.
    const QStringList items = { u"Cotton Saree Blue"_s, u"Silk Dupatta"_s, u"Kurta Set"_s, u"Handloom Stole"_s,
        u"Tailoring Charges"_s, u"Cotton Towel"_s, u"Bed Sheet Double"_s, u"Pillow Covers"_s, u"Table Runner"_s,
        u"Cushion Cover"_s, u"Linen Shirt"_s, u"Khadi Kurta"_s, u"Woollen Shawl"_s, u"Bath Mat"_s, u"Door Curtain"_s,
        u"Hand Towel"_s, u"Napkin Set"_s, u"Jute Bag"_s, u"Apron"_s, u"Dupatta Cotton"_s };
    for (qsizetype i = 0; i < items.size(); ++i)
        rows.append({ items[i], u"%1.00"_s.arg(200 + 10 * i) });
    rows += QList<Row> {
        { u"Sub Total"_s, u"5,900.00"_s },
        { u"CGST @ 2.5%"_s, u"147.50"_s },
        { u"SGST @ 2.5%"_s, u"147.50"_s },
        { u"Grand Total"_s, u"Rs. 6,195.00"_s, true },
        { u"Paid by UPI"_s, {} },
        { u"Amount Paid"_s, u"6,195.00"_s },
        { u"Goods once sold will not be taken back."_s, {} },
        { u"Thank you, visit again!"_s, {} },
    };
    return rows;
}

// The rows drawn on one page of `width` points, from the top, `gap` points apart; returns the
// height used.
inline double draw(PDFCanvas& canvas, const QList<Row>& rows, double width, double gap = 8)
{
    constexpr double margin = 16;
    const PDFCanvas::Style regular { PDFCanvas::systemFont(12, false), CanvasColor::gray(0, 1) };
    const PDFCanvas::Style bold { PDFCanvas::systemFont(14, true), CanvasColor::gray(0, 1) };
    double y = margin;
    for (const Row& row : rows) {
        const PDFCanvas::Style& style = row.bold ? bold : regular;
        const double textWidth = width - 2 * margin;
        double height = canvas.text(row.left, style, margin, y, textWidth);
        if (!row.right.isEmpty())
            height = std::max(
                height, canvas.text(row.right, style.aligned(PDFCanvas::Align::right), margin, y, textWidth));
        y += height + gap;
    }
    return y;
}

// The receipt as a picture of `width` × `height` points at `scale` pixels a point; a null picture
// when the rows do not fit.
inline QImage picture(const QList<Row>& rows, double width, double height, double scale, double gap = 8)
{
    PDFCanvas canvas(QSizeF(width, height), scale);
    if (draw(canvas, rows, width, gap) > height)
        return QImage();
    return canvas.image().value_or(QImage());
}

// The receipt as a one-page PDF with its text layer; empty when the rows do not fit.
inline QByteArray pdfWithText(const QList<Row>& rows, double width, double height, double gap = 8)
{
    PDFCanvas canvas(QSizeF(width, height), u"Receipt"_s, u"Shop"_s);
    canvas.beginPage();
    if (draw(canvas, rows, width, gap) > height)
        return {};
    return canvas.finish();
}

// The receipt as a one-page PDF holding only its picture, as a scanner makes it: no text layer.
inline QByteArray scannedPDF(const QList<Row>& rows, double width, double height)
{
    const QImage scan = picture(rows, width, height, 2.5);
    PDFCanvas canvas(QSizeF(width, height), u"Scan"_s, u"Scanner"_s);
    canvas.beginPage();
    canvas.draw(scan, QRectF(0, 0, width, height));
    return canvas.finish();
}

inline quint32 pngCRC(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(pngCRC(type + data), crc.data());
    return length + type + data + crc;
}

// A well-formed PNG header declaring a picture of width × height RGB pixels, with almost no data.
inline QByteArray declaredPNG(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    const QByteArray idat = QByteArray::fromHex("789c030000000001"); // an empty zlib stream
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
        + pngChunk("IEND", {});
}

} // namespace ReceiptPictures

/*
 * Keeps three receipts as lists of lines and draws any such list as a picture or a PDF; the PDF's
 * bytes can then be wrapped in an e-mail. Both drawing functions size the page from the number of
 * lines, then step down it by a fixed pitch. Nothing is calculated from the amounts, so the
 * figures in a receipt must agree as typed.
 */
#include "TestReceipts.h"

#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"
#include "SampleBooks.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

ReceiptLine text(const QString& s)
{
    // An absent amount differs from an empty one: receiptImage centres an early line only when it
    // has none. An empty text still takes up a row.
    return { s, std::nullopt };
}

ReceiptLine row(const QString& s, const QString& amount)
{
    return { s, amount };
}

} // namespace

const ReceiptSpec& cafeReceipt()
{
    // The figures add up: 180.00 + 149.00 + 280.00 = 609.00, two taxes of 15.24 make it 639.48,
    // and rounding off by 0.52 gives 640.00.
    static const ReceiptSpec spec { {
        text(u"KETTLEWICK LOWER PAREL"_s),
        text(u"Old Mill Compound, Mumbai"_s),
        text(u"GSTIN: "_s + vendorGSTIN()),
        text(u"TAX INVOICE"_s),
        text(u"Bill No: 4471"_s),
        text(u"Date: 14/10/2026  10:42"_s),
        text(QString()),
        row(u"Masala Chai x2"_s, u"180.00"_s),
        row(u"Poha"_s, u"149.00"_s),
        row(u"Bun Maska"_s, u"280.00"_s),
        text(QString()),
        row(u"Sub Total"_s, u"609.00"_s),
        row(u"CGST @2.5%"_s, u"15.24"_s),
        row(u"SGST @2.5%"_s, u"15.24"_s),
        row(u"Round Off"_s, u"0.52"_s),
        row(u"Grand Total"_s, u"640.00"_s),
        text(QString()),
        text(u"Paid by UPI"_s),
        text(u"Thank you! Visit again"_s),
    } };
    return spec;
}

const ReceiptSpec& hardwareReceipt()
{
    // 18% of 10,500.00 is 1,890.00, and together they make 12,390.00; changing one figure means
    // changing the others.
    static const ReceiptSpec spec { {
        text(u"VOLTMART RETAIL"_s),
        text(u"Larkfield Mall, Saket, New Delhi"_s),
        text(u"GSTIN "_s + vendorOtherStateGSTIN()),
        text(u"Invoice Date: 03-Oct-2026"_s),
        text(QString()),
        row(u"Inkpoint One Pen Tablet"_s, u"10,500.00"_s),
        text(QString()),
        row(u"Taxable Value"_s, u"10,500.00"_s),
        row(u"IGST 18%"_s, u"1,890.00"_s),
        row(u"Total Amount"_s, u"₹12,390.00"_s),
        text(QString()),
        text(u"Card ending 4421"_s),
    } };
    return spec;
}

const ReceiptSpec& usdReceipt()
{
    // The number and date recur in the fixed headers of receiptEML, so change them together.
    static const ReceiptSpec spec { {
        text(u"Cirrovale Cloud, Inc."_s),
        text(u"Receipt #2026-1182"_s),
        text(u"Oct 12, 2026"_s),
        text(QString()),
        row(u"Team plan, 1 seat"_s, u"$18.00"_s),
        row(u"Sales tax"_s, u"$0.00"_s),
        row(u"Total"_s, u"$18.00"_s),
        row(u"Amount paid"_s, u"$18.00"_s),
    } };
    return spec;
}

std::optional<QImage> receiptImage(const ReceiptSpec& spec, double width)
{
    constexpr double kMargin = 18;
    constexpr double kPitch = 17;
    // Nineteen lines give 17 × 19 + 60 = 383 points; the last one starts at 26 + 18 × 17 = 332.
    const double height = kPitch * double(spec.lines.size()) + 60;
    PDFCanvas canvas(QSizeF(width, height), 3);
    const QColor ink = CanvasColor::gray(0.12, 1);
    const PDFCanvas::Style regular { PDFCanvas::font(u"Menlo-Regular"_s, 11.5), ink, PDFCanvas::Align::left };
    const PDFCanvas::Style bold { PDFCanvas::font(u"Menlo-Bold"_s, 12), ink, PDFCanvas::Align::left };
    // Pictures too narrow for the margins get a box of no width rather than a negative one.
    const double box = std::max(0.0, width - 2 * kMargin);
    double y = 26;
    for (qsizetype i = 0; i < spec.lines.size(); ++i) {
        const ReceiptLine& line = spec.lines.at(i);
        const PDFCanvas::Style& face = i == 0 ? bold : regular;
        // An early line with an amount stays left, because its text shares the box with the
        // flush-right amount.
        const bool centred = i < 4 && !line.amount;
        canvas.text(
            line.text, face.aligned(centred ? PDFCanvas::Align::center : PDFCanvas::Align::left), kMargin, y, box);
        if (line.amount)
            canvas.text(*line.amount, regular.aligned(PDFCanvas::Align::right), kMargin, y, box);
        y += kPitch;
    }
    return canvas.image();
}

QByteArray receiptPDF(const ReceiptSpec& spec)
{
    PDFCanvas canvas(QSizeF(420, 20 * double(spec.lines.size()) + 80), u"Receipt"_s, u"Fixture"_s);
    canvas.beginPage();
    const PDFCanvas::Style left { PDFCanvas::font(u"Helvetica"_s, 12), CanvasColor::gray(0.1, 1),
        PDFCanvas::Align::left };
    const PDFCanvas::Style right = left.aligned(PDFCanvas::Align::right);
    double y = 36;
    for (const ReceiptLine& line : spec.lines) {
        canvas.text(line.text, left, 36, y, 300);
        // This box ends at 36 + 348 = 384, leaving the same 36 points on the right as on the left.
        if (line.amount)
            canvas.text(*line.amount, right, 36, y, 348);
        y += 20;
    }
    return canvas.finish();
}

QByteArray receiptEML(const QByteArray& pdf, const QString& from)
{
    const QByteArray base64 = pdf.toBase64();
    QStringList encoded;
    // MIME limits Base64 lines to 76 characters: 200 characters become pieces of 76, 76 and 48.
    for (qsizetype at = 0; at < base64.size(); at += 76)
        encoded.append(QString::fromLatin1(base64.mid(at, 76)));
    // Each empty entry before a body ends the headers above it. The boundary cannot occur inside
    // the attachment, as this Base64 alphabet has no hyphen.
    const QStringList lines = {
        u"From: "_s + from,
        u"To: receipts@lotusandline.example"_s,
        u"Subject: Your receipt from Cirrovale Cloud"_s,
        u"Date: Mon, 12 Oct 2026 09:14:00 +0000"_s,
        u"MIME-Version: 1.0"_s,
        u"Content-Type: multipart/mixed; boundary=\"VORRABOUNDARY\""_s,
        QString(),
        u"--VORRABOUNDARY"_s,
        u"Content-Type: text/plain; charset=utf-8"_s,
        QString(),
        u"Thanks for your payment. Your receipt is attached."_s,
        QString(),
        u"--VORRABOUNDARY"_s,
        u"Content-Type: application/pdf; name=\"receipt-2026-1182.pdf\""_s,
        u"Content-Disposition: attachment; filename=\"receipt-2026-1182.pdf\""_s,
        u"Content-Transfer-Encoding: base64"_s,
        QString(),
        encoded.join(u'\n'),
        u"--VORRABOUNDARY--"_s,
    };
    return lines.join(u'\n').toUtf8();
}

} // namespace Fixtures

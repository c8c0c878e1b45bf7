#pragma once

#include "Models/Library.h"
#include "Money/Day.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Invoices, estimates and credit notes as A4 PDF pages: the one producer of document PDFs (the
// archived copy, the saved or e-mailed file, the live preview, the year-end bundle).
namespace InvoicePDF {

// The PDF bytes of the document, drawn with the library's business and clients. The logo is the
// business's picture, absent when it has none; `today` decides the PAID stamp. Never fails: missing
// data prints placeholders.
QByteArray render(const Document& document, const Library& library, const std::optional<QImage>& logo, Day today);

// The file name of the document's PDF: the kind's title without spaces, the number (or "Draft")
// with "/" turned into "-", the slug of the client's name, ".pdf"
// ("Invoice INV-2025-26-001 acme-traders.pdf").
QString fileName(const Document& document, const QString& client);

// The printed title: "Tax Invoice", "Bill of Supply", "VAT Invoice", "Invoice", "Estimate" or
// "Credit Note", by the document's kind and the business's tax regime.
QString title(const Document& document, const Business& business);

} // namespace InvoicePDF

// UPI payments: the check of a payment address and the payment link an invoice's QR code holds.
namespace UPI {

// A plausible UPI ID (virtual payment address) once blanks around it are trimmed: 2 to 256 of
// letters, digits, ".", "-" and "_", then "@", then a letter and 1 to 64 letters or digits.
bool isValidVPA(const QString& text);

// upi://pay?pa=…&pn=…&am=…&cu=INR&tn=… with every name and value percent-encoded: the trimmed UPI
// ID, the payee's name, the amount in rupees with two decimals (paise in), and the first 60
// characters of the note. Empty when no link can be formed.
QString link(const QString& vpa, const QString& payee, qint64 amountMinor, const QString& note);

} // namespace UPI

// QR codes drawn on documents.
namespace QRCode {

// The text's UTF-8 bytes as a QR code at error correction level M, one module `scale` pixels wide
// (whole pixels), black on white with one module of white all round. Absent when the text does not
// fit a QR code or the scale is not between 1 and 64 pixels.
std::optional<QImage> image(const QString& text, double scale);

} // namespace QRCode

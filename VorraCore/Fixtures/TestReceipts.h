#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// Made-up shop receipts as text, drawn in the forms a user drops on the application: a till
// receipt's picture, a one-page PDF with a text layer, and a saved e-mail carrying the PDF. They are
// the input of the receipt tests, the self-test and the sample books' receipt files.
namespace Fixtures {

// One printed line: a text on the left (empty for a blank line) and, on some lines, an amount set
// flush right. Amounts are printed character for character.
struct ReceiptLine {
    QString text;
    std::optional<QString> amount;

    bool operator==(const ReceiptLine&) const = default;
};

struct ReceiptSpec {
    QList<ReceiptLine> lines;

    bool operator==(const ReceiptSpec&) const = default;
};

// A café's tax invoice in Mumbai of 14 October 2026: 640.00 with CGST and SGST of 15.24 each, from a
// vendor with a GSTIN of the sample business's state.
const ReceiptSpec& cafeReceipt();
// An electronics shop's tax invoice from Delhi of 3 October 2026 paid by card: 12,390.00 with IGST
// of 1,890.00, from a vendor with a GSTIN of that other state.
const ReceiptSpec& hardwareReceipt();
// A US software vendor's receipt of 12 October 2026 for $18.00.
const ReceiptSpec& usdReceipt();

// The receipt as a till prints it: dark monospaced text on white, `width` points wide, 17 points a
// line, drawn at three pixels a point. The shop name is bold, the first four lines are centred
// unless they carry an amount. Absent when no picture can be made.
std::optional<QImage> receiptImage(const ReceiptSpec& spec, double width = 300);
// The receipt as a one-page PDF 420 points wide whose lines are real text; empty when no PDF can be made.
QByteArray receiptPDF(const ReceiptSpec& spec);
// A saved e-mail (line feeds only) from `from`, a text part and the PDF attached as
// "receipt-2026-1182.pdf" in Base64; the sender is written as given.
QByteArray receiptEML(const QByteArray& pdf, const QString& from);

} // namespace Fixtures

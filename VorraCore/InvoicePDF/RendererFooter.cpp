#include "InvoicePDF.h"
#include "Renderer.h"

#include "Books/DocumentStatus.h"
#include "PDFCanvas/CanvasColor.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace InvoicePDF {

namespace {

struct Stamp {
    QString text;
    QColor color;
};

// The top of the stamp's word in the text layer: between the accent band and the first thing a
// page prints at the margin.
constexpr double stampTextTop = 16;

} // namespace

void Renderer::notesBlock(double maxWidth)
{
    QStringList lines;
    const auto whom = [&] {
        return d.supply == SupplyType::exportLUT || d.supply == SupplyType::exportWithIGST ? u"export"_s
                                                                                           : u"SEZ unit"_s;
    };
    if (d.supply == SupplyType::exportLUT || d.supply == SupplyType::sezLUT) {
        QString legend
            = u"Supply meant for "_s + whom() + u" under Letter of Undertaking without payment of integrated tax."_s;
        if (!b.lutReference.isEmpty())
            legend += u" LUT "_s + b.lutReference + u'.';
        lines.append(legend);
    }
    if (d.supply == SupplyType::exportWithIGST || d.supply == SupplyType::sezWithIGST)
        lines.append(u"Supply meant for "_s + whom() + u" on payment of integrated tax."_s);
    if (b.regime == TaxRegime::gstComposition)
        lines.append(u"Composition taxable person, not eligible to collect tax on supplies."_s);
    if (d.kind == DocKind::creditNote && !d.reason.isEmpty())
        lines.append(u"Reason: "_s + d.reason);
    if (!d.notes.isEmpty())
        lines.append(d.notes);
    if (lines.isEmpty()) {
        notesY = y;
        return;
    }
    label(u"Notes"_s, margin, y, maxWidth);
    double ny = y + 12;
    for (const QString& line : lines)
        ny += c.text(line, sBody, margin, ny, maxWidth) + 4;
    notesY = ny;
}

void Renderer::footer()
{
    y = std::max(y, notesY) + 6;
    const bool showQR = d.kind == DocKind::invoice && cur.code == u"INR" && b.showUPIQR && UPI::isValidVPA(b.upiID)
        && d.state != DocState::void_;
    const qint64 amountDue = d.state == DocState::issued ? balance(lib, d) : t.total;

    if (d.kind != DocKind::invoice && d.terms.isEmpty() && b.terms.isEmpty()) {
        signature(std::nullopt);
        return;
    }
    if (y + 112 > usableBottom)
        newPage();
    c.line(QPointF(margin, y), QPointF(pageWidth - margin, y), rule, 0.5);
    y += 12;
    const double top = y;
    double x = margin;

    const bool qrStep = showQR && amountDue > 0;
    double captionBottom = top;
    if (qrStep) {
        const QString link = UPI::link(b.upiID, b.name, amountDue, d.displayNumber());
        if (const auto code = QRCode::image(link, 8)) {
            c.fill(QRectF(margin, top, 78, 78), Qt::white, 4);
            c.draw(*code, QRectF(margin + 3, top + 3, 72, 72));
            // A long amount or UPI ID wraps: each line goes below the one before, never over it.
            double cy = top + 82;
            cy += c.text(u"Scan to pay "_s + amount(amountDue), sSmall, margin, cy, 90);
            cy = std::max(cy, top + 92);
            cy += c.text(u"UPI "_s + b.upiID, sSmall, margin, cy, 110);
            captionBottom = cy;
            x = margin + 112;
        }
    }

    // A void invoice is owed by no one: it prints neither the code nor where to pay.
    double by = top;
    if (d.kind == DocKind::invoice && d.state != DocState::void_ && (!b.bank.isEmpty() || !b.upiID.isEmpty())) {
        label(u"Pay to"_s, x, top, 200);
        QStringList lines;
        const BankDetails& bank = b.bank;
        const auto add = [&](const QString& prefix, const QString& value) {
            if (!value.isEmpty())
                lines.append(prefix + value);
        };
        add({}, bank.accountName);
        add({}, bank.bankName);
        add(u"A/c "_s, bank.accountNumber);
        add(u"IFSC "_s, bank.ifsc);
        add(u"SWIFT "_s, bank.swift);
        add(u"IBAN "_s, bank.iban);
        if (!showQR)
            add(u"UPI "_s, b.upiID);
        by = top + 12;
        for (const QString& line : lines)
            by += c.text(line, sBody, x, by, 200) + 1;
    }
    signature(top);
    y = std::max({ by, top + (qrStep ? 104 : 64), captionBottom }) + 12;

    const QString terms = d.terms.isEmpty() ? b.terms : d.terms;
    if (terms.isEmpty())
        return;
    const double h = c.measure(terms, sSmall, contentWidth);
    if (y + h + 20 > usableBottom)
        newPage();
    label(u"Terms"_s, margin, y, contentWidth);
    y += 12;
    y += c.text(terms, sSmall, margin, y, contentWidth);
}

void Renderer::signature(std::optional<double> at)
{
    const double sx = pageWidth - margin - 150;
    const double top = at.value_or(y);
    c.text(u"For "_s + b.name, sSmall.aligned(PDFCanvas::Align::right), sx, top, 150);
    c.line(QPointF(sx + 20, top + 46), QPointF(sx + 150, top + 46), rule, 0.5);
    c.text(b.signatory, sSmall.aligned(PDFCanvas::Align::right), sx, top + 50, 150);
    if (!b.footer.isEmpty())
        c.text(b.footer, sSmall.aligned(PDFCanvas::Align::center), margin, 807.89, contentWidth);
    if (d.kind == DocKind::invoice && b.regime == TaxRegime::gstIndia) {
        c.text(u"This is a computer-generated document."_s, sSmall.colored(ink3).aligned(PDFCanvas::Align::center),
            margin, 817.89, contentWidth);
    }
}

void Renderer::watermark()
{
    if (stamped.contains(page))
        return;
    stamped.insert(page);
    std::optional<Stamp> stamp;
    if (d.state == DocState::void_)
        stamp = Stamp { u"VOID"_s, CanvasColor::hex(u"A33A2C", 0.18) };
    else if (d.state == DocState::draft)
        stamp = Stamp { u"DRAFT"_s, CanvasColor::hex(u"1D1B18", 0.06) };
    else if (d.kind == DocKind::invoice && status(lib, d, today) == DocStatus::paid)
        stamp = Stamp { u"PAID"_s, CanvasColor::hex(b.accentHex, 0.16) };
    if (!stamp)
        return;
    const PDFCanvas::Style style { PDFCanvas::font(u"Charter-Bold"_s, 96), stamp->color, PDFCanvas::Align::center, 1.5,
        8 };
    c.rotated(stamp->text, style, QPointF(297.64, 460.945), 28);
    // The tilted letters are outlines, kept out of the text layer so that they never break into the
    // rows they cross. The word itself is written there whole, in white in the empty strip above the
    // header: unseen on the page, it reads back on a line of its own and a search finds it.
    c.text(stamp->text, sSmall.colored(Qt::white), margin, stampTextTop, contentWidth);
}

} // namespace InvoicePDF

/*
 * Draws the sums below the table and, where run() asks for it, the tax summary by HSN code.
 * totals() first collects its rows as text, because their number decides whether the block still
 * fits on the page, and then draws them at the right with the notes at the left. The notes and the
 * sums may end at different heights, so hsnSummary() starts below both. The figures come from the
 * totals computed in the constructor; credits, payments and the balance are worked out from the
 * library and the document while drawing.
 */
#include "Renderer.h"

#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "Tax/IndianState.h"
#include "Tax/SupplyType.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace InvoicePDF {

namespace {

// Put before amounts that are themselves positive, so a deduction shows one sign.
const QString kMinus = QStringLiteral("\u2212");

struct Row {
    QString label;
    QString value;
};

} // namespace

// The place of supply decides the name; a code that matches no state falls back to "SGST".
QString Renderer::stateTaxName() const
{
    const std::optional<IndianState> state = IndianState::of(d.placeOfSupply);
    return state && state->utgst ? u"UTGST"_s : u"SGST"_s;
}

void Renderer::totals()
{
    const bool taxColumn = showTaxColumn();
    QList<Row> rows;
    if (t.discount > 0) {
        rows.append({ u"Subtotal"_s, amount(t.subtotal) });
        rows.append({ u"Discount"_s, kMinus + amount(t.discount) });
    }
    rows.append({ taxColumn ? u"Taxable value"_s : u"Subtotal"_s, amount(t.taxable) });
    if (taxColumn) {
        const QString sgstName = stateTaxName();
        for (const RateGroup& group : t.byRate) {
            if (group.tax.total() <= 0)
                continue;
            // CGST and SGST are shown at half the group's rate, IGST and other taxes at the full
            // one: a rate of 1800 is shown as 900 twice, or as 1800 once.
            const QString half = MoneyFormat::rate(group.rateBP / 2);
            const QString full = MoneyFormat::rate(group.rateBP);
            if (group.tax.cgst > 0)
                rows.append({ u"CGST @ "_s + half, amount(group.tax.cgst) });
            if (group.tax.sgst > 0)
                rows.append({ sgstName + u" @ "_s + half, amount(group.tax.sgst) });
            if (group.tax.igst > 0)
                rows.append({ u"IGST @ "_s + full, amount(group.tax.igst) });
            if (group.tax.other > 0)
                rows.append({ b.taxName + u" @ "_s + full, amount(group.tax.other) });
        }
    }
    // The sign is written out in both directions, so the amount is formatted from its absolute
    // value and cannot bring a second minus.
    if (t.roundOff != 0)
        rows.append({ u"Round off"_s, (t.roundOff > 0 ? u"+"_s : kMinus) + amount(std::abs(t.roundOff)) });

    const double right = pageWidth - margin;
    // 15 points for each row and 70 for what follows: with four rows, 130 points must be free. The
    // check comes before rowY is taken, so notes and sums start on the same page.
    if (y + rows.size() * 15 + 70 > usableBottom)
        newPage();
    const double xT = right - 230;
    double rowY = y;
    notesBlock(pageWidth - 2 * margin - 230 - 24);

    const PDFCanvas::Style rowLabel = sBody.colored(ink2);
    for (const Row& row : rows) {
        if (!row.label.isEmpty())
            c.text(row.label, rowLabel, xT, rowY, 140);
        if (!row.value.isEmpty())
            c.text(row.value, sNum, xT, rowY, 230);
        rowY += 15;
    }

    // The band starts 8 points left of the text and is 238 wide, so it ends at the right margin.
    // The total's text is 226 wide and ends 4 points inside it.
    c.fill(QRectF(xT - 8, rowY + 3, 238, 30), tint, 4);
    c.text(d.kind == DocKind::creditNote ? u"Credit total"_s : u"Total"_s, sStrong, xT, rowY + 9, 100);
    c.text(amount(t.total), sTotal, xT, rowY + 7, 226);
    rowY += 36;

    if (b.isIndia() || cur.code == u"INR") {
        rowY += c.text(MoneyFormat::words(t.total, cur), sSmall.aligned(PDFCanvas::Align::right), xT - 40, rowY, 270)
            + 6;
    }

    // Credits, payments and the balance belong to an issued invoice; a draft, an estimate or a
    // credit note ends with the total.
    if (d.kind == DocKind::invoice && d.state == DocState::issued) {
        const qint64 creditTotal = credits(lib, d.id);
        const qint64 paidTotal = paid(lib, d);
        if (creditTotal > 0) {
            c.text(u"Credit notes"_s, rowLabel, xT, rowY, 120);
            c.text(kMinus + amount(creditTotal), sNum, xT, rowY, 230);
            rowY += 15;
        }
        for (const Payment& payment : d.payments) {
            QString text = u"Paid "_s + payment.date.formatted(u"d MMM");
            if (payment.tds > 0)
                text += u" (incl. TDS "_s + amount(payment.tds) + u')';
            c.text(text, rowLabel, xT, rowY, 160);
            c.text(kMinus + amount(payment.settles()), sNum, xT, rowY, 230);
            rowY += 15;
        }
        // With nothing credited or paid, the balance line is left out.
        if (creditTotal > 0 || paidTotal > 0) {
            c.line(QPointF(xT, rowY), QPointF(xT + 230, rowY), rule, 0.5);
            rowY += 5;
            c.text(u"Balance due"_s, sStrong, xT, rowY, 120);
            c.text(amount(balance(lib, d)), sNum.colored(accent), xT, rowY, 230);
            rowY += 18;
        }
    }

    y = std::max(y, rowY) + 10;
}

void Renderer::hsnSummary()
{
    // Notes longer than the sums would otherwise run into the summary.
    y = std::max(y, notesY) + 4;
    // The summary moves to a new page as a whole: three groups ask for 3 * 14 + 46 = 88 free
    // points.
    if (y + t.byHSN.size() * 14 + 46 > usableBottom)
        newPage();
    label(u"HSN / SAC summary"_s, margin, y, contentWidth);
    y += 13;

    // The same choice is made for the headings and for the cells below, and the two must agree:
    // five columns with IGST, six with CGST and the state's tax.
    const bool igst = usesIGST(d.supply);
    QList<QString> titles { u"HSN/SAC"_s, u"Taxable value"_s, u"Rate"_s };
    if (igst)
        titles.append(u"IGST"_s);
    else
        titles.append({ u"CGST"_s, stateTaxName() });
    titles.append(u"Total tax"_s);
    const double colW = (pageWidth - 2 * margin) / titles.size();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const PDFCanvas::Style style = sLabel.aligned(i == 0 ? PDFCanvas::Align::left : PDFCanvas::Align::right);
        c.text(titles.at(i).toUpper(), style, margin + i * colW, y, colW - 6);
    }
    y += 12;

    for (const HSNGroup& group : t.byHSN) {
        QList<QString> cells { group.hsn.isEmpty() ? u"\u2013"_s : group.hsn, amount(group.taxable),
            MoneyFormat::rate(group.rateBP) };
        if (igst) {
            cells.append(amount(group.tax.igst));
        } else {
            cells.append(amount(group.tax.cgst));
            cells.append(amount(group.tax.sgst));
        }
        cells.append(amount(group.tax.total()));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (cells.at(i).isEmpty())
                continue;
            const PDFCanvas::Style& style = i == 0 ? sBody : sNum;
            c.text(cells.at(i), style, margin + i * colW, y, colW - 6);
        }
        y += 13;
    }
    y += 8;
}

} // namespace InvoicePDF

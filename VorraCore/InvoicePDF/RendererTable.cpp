/*
 * Draws the table of lines, breaking it across pages between rows. tableColumns() decides which
 * columns are present and how wide they are, and both the header and the rows take their columns
 * from it with the same arguments, which keeps headings above their cells. Each row is measured
 * before it is drawn, so one that does not fit moves whole to a new page under a repeated header.
 * The cursor y is left below the last row for the totals.
 */
#include "Renderer.h"

#include "Money/MoneyFormat.h"
#include "Tax/SupplyType.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace InvoicePDF {

namespace {

enum class Cell { number, item, hsn, qty, rate, discount, tax, amount };

// Pairs a column's look with what it shows, so the row loop picks a cell's content by its kind and
// not by its position, which shifts as optional columns come and go.
struct Column {
    Renderer::Col col;
    Cell cell;
};

} // namespace

// One discounted line brings in the column for the whole table; the lines without a discount then
// show a dash.
bool Renderer::showDiscount() const
{
    return std::any_of(d.lines.begin(), d.lines.end(), [](const Line& line) { return line.discountBP > 0; });
}

bool Renderer::showTaxColumn() const
{
    return (b.regime == TaxRegime::gstIndia || b.regime == TaxRegime::simple) && !chargesNoTax(d.supply);
}

// The present columns with the cell each one shows; "Item" takes what the others leave.
static QList<Column> tableColumns(bool india, bool discount, bool taxColumn, const QString& taxName)
{
    using A = PDFCanvas::Align;
    QList<Column> list;
    list.append({ { u"#"_s, 18, A::left }, Cell::number });
    // The width is a placeholder filled in at the end through list[1], so this column must stay
    // second.
    list.append({ { u"Item"_s, 0, A::left }, Cell::item });
    if (india)
        list.append({ { u"HSN/SAC"_s, 50, A::left }, Cell::hsn });
    list.append({ { u"Qty"_s, 44, A::right }, Cell::qty });
    list.append({ { u"Rate"_s, 70, A::right }, Cell::rate });
    if (discount)
        list.append({ { u"Disc."_s, 34, A::right }, Cell::discount });
    if (taxColumn)
        list.append({ { india ? u"GST"_s : taxName, 34, A::right }, Cell::tax });
    list.append({ { taxColumn ? u"Taxable"_s : u"Amount"_s, 76, A::right }, Cell::amount });
    double others = 0;
    for (const Column& column : list)
        others += column.col.w;
    // With HSN, discount and tax columns the others take 18 + 50 + 44 + 70 + 34 + 34 + 76 = 326
    // points, and "Item" gets the page width less 80 for the sides and less 326. Its own width is
    // still 0 in that sum.
    list[1].col.w = pageWidth - 2 * 40 - others;
    return list;
}

QList<Renderer::Col> Renderer::columns() const
{
    QList<Col> list;
    for (const Column& column : tableColumns(b.isIndia(), showDiscount(), showTaxColumn(), b.taxName))
        list.append(column.col);
    return list;
}

void Renderer::tableHeader()
{
    c.fill(QRectF(margin, y, pageWidth - 2 * margin, 20), tint, 3);
    double x = margin + 6;
    for (const Col& col : columns()) {
        if (!col.title.isEmpty())
            c.text(col.title.toUpper(), sLabel.aligned(col.align), x, y + 6.5, col.w - 8);
        x += col.w;
    }
    // The band is 20 high; the other 6 points part it from the first row.
    y += 26;
}

void Renderer::table()
{
    tableHeader();
    const QList<Column> list = tableColumns(b.isIndia(), showDiscount(), showTaxColumn(), b.taxName);
    double itemWidth = 0;
    for (const Column& column : list) {
        if (column.cell == Cell::item)
            itemWidth = column.col.w - 8;
    }
    // Lines and their computed totals are paired by index, so the loop stops at the shorter list
    // and never reads past either.
    const qsizetype count = std::min(d.lines.size(), t.lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = d.lines.at(i);
        const QString name = line.name.isEmpty() ? u"Item"_s : line.name;
        const double nameH = c.measure(name, sStrong, itemWidth);
        const double detailH = line.detail.isEmpty() ? 0 : c.measure(line.detail, sSmall, itemWidth) + 2;
        // The text counts as at least 14 points high, and 8 more part the rows: a name of 11
        // points without detail gives 14 + 8 = 22.
        const double rowH = std::max(nameH + detailH, 14.0) + 8;
        // Checked before anything of the row is drawn. newPage() resets y and tableHeader() moves
        // it below the new headings.
        if (y + rowH > tableBottom) {
            newPage();
            tableHeader();
        }
        double x = margin + 6;
        for (const Column& column : list) {
            const Col& col = column.col;
            QString cell;
            switch (column.cell) {
            case Cell::number:
                c.text(QString::number(i + 1), sSmall.aligned(col.align), x, y, col.w - 8);
                break;
            case Cell::item:
                // Name and detail are drawn here at their own heights; cell stays empty, so the
                // shared drawing after the switch passes this column by.
                c.text(name, sStrong, x, y, itemWidth);
                if (!line.detail.isEmpty())
                    c.text(line.detail, sSmall, x, y + nameH + 2, itemWidth);
                break;
            case Cell::hsn:
                cell = line.hsn;
                break;
            case Cell::qty:
                cell = MoneyFormat::quantity(line.qtyMilli);
                // The unit "nos" is left out, so such a line shows the bare quantity; another unit
                // follows the number.
                if (!line.unit.isEmpty() && line.unit != u"nos")
                    cell += u' ' + line.unit;
                break;
            case Cell::rate:
                cell = MoneyFormat::string(line.priceMinor, cur, { .symbol = false });
                break;
            case Cell::discount:
                cell = line.discountBP > 0 ? MoneyFormat::rate(line.discountBP) : u"\u2013"_s;
                break;
            case Cell::tax:
                cell = MoneyFormat::rate(line.taxBP);
                break;
            case Cell::amount:
                cell = MoneyFormat::string(t.lines.at(i).taxable, cur, { .symbol = false });
                break;
            }
            if (!cell.isEmpty()) {
                const PDFCanvas::Style& style = col.align == PDFCanvas::Align::right ? sNum : sBody;
                c.text(cell, style.aligned(col.align), x, y, col.w - 8);
            }
            x += col.w;
        }
        y += rowH;
        // The line is drawn 4 points above the next row's top, in the middle of the 8 points that
        // part the rows.
        c.line(QPointF(margin, y - 4), QPointF(pageWidth - margin, y - 4), rule, 0.4);
    }
    y += 8;
}

} // namespace InvoicePDF

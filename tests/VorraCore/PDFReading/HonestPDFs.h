#pragma once

#include "PDFBombs.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <utility>

// Receipts written as ordinary PDF writers write them, whose shape makes many of their parts refer to
// one shared part: forms that share one dictionary of resources naming them all, and a form filled in
// and saved over and over, each save written after the last. A check that reads a shared part again
// for each part that refers to it costs far more than such a file's size.
namespace HonestPDFs {

// What the receipts show as their total.
inline constexpr char kTotal[] = "TOTAL Rs. 1,234.00";

// A receipt's `count` lines: the shop, the date, the items bought, and the total last.
inline QList<QByteArray> receiptLines(int count)
{
    QList<QByteArray> lines { "LOTUS PAPER MART", "Date: 14/10/2026" };
    for (int item = 1; lines.size() < count - 1; ++item)
        lines.append("Item " + QByteArray::number(item) + ": ruled notebook");
    lines.append(kTotal);
    return lines;
}

// The height of a page of `count` lines, and the drawing of its line `index` in the font /F1.
inline int pageHeight(int count)
{
    return 40 + 14 * count;
}

inline QByteArray drawnLine(const QList<QByteArray>& lines, int index)
{
    const int y = pageHeight(int(lines.size())) - 30 - 14 * index;
    return "BT /F1 10 Tf 20 " + QByteArray::number(y) + " Td (" + lines[index] + ") Tj ET\n";
}

inline const QByteArray kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// A receipt whose every line is a form of its own that the page draws, the page and all the forms
// sharing one dictionary of resources that names every form.
inline QByteArray formsSharingResources(int forms)
{
    const QList<QByteArray> lines = receiptLines(forms);
    const QByteArray box = "[0 0 300 " + QByteArray::number(pageHeight(forms)) + "]";
    // The catalogue is object 1, its pages 2, the page 3, the resources 4, the page's drawing 5,
    // the font 6 and the forms 7 on.
    QByteArray named;
    QByteArray drawing;
    for (int form = 0; form < forms; ++form) {
        named += "/L" + QByteArray::number(form) + ' ' + QByteArray::number(7 + form) + " 0 R ";
        drawing += "/L" + QByteArray::number(form) + " Do\n";
    }
    QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Resources 4 0 R /Contents 5 0 R >>",
        "<< /ProcSet [/PDF /Text] /Font << /F1 6 0 R >> /XObject << " + named + ">> >>", PDFBombs::flateStream(drawing),
        kFont };
    for (int form = 0; form < forms; ++form) {
        objects.append(PDFBombs::flateStream(
            drawnLine(lines, form), "/Type /XObject /Subtype /Form /BBox " + box + " /Resources 4 0 R "));
    }
    return PDFBombs::pdf(objects);
}

// Writes the objects after what `out` holds, then a cross-reference stream, object `self`, that says
// where each begins and names the catalogue (object 1), the document's information (object 5) and
// the cross-reference stream before it (beginning at `before`), and ends the file there; where it
// begins. The first also gives object 0 as free.
inline qsizetype appendRevision(
    QByteArray& out, const QList<std::pair<int, QByteArray>>& objects, int self, qsizetype before)
{
    QList<std::pair<int, qsizetype>> offsets;
    for (const auto& [number, body] : objects) {
        offsets.append({ number, out.size() });
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype at = out.size();
    offsets.append({ self, at });
    std::sort(offsets.begin(), offsets.end());
    QByteArray index = before < 0 ? "0 1 " : "";
    QByteArray rows = before < 0 ? QByteArray("\x00\x00\x00\x00\x00\xff", 6) : QByteArray();
    for (const auto& [number, offset] : std::as_const(offsets)) {
        index += QByteArray::number(number) + " 1 ";
        rows += '\x01';
        for (int shift = 24; shift >= 0; shift -= 8)
            rows += char(offset >> shift & 0xff);
        rows += '\x00';
    }
    const QByteArray data = PDFBombs::deflated(rows);
    out += QByteArray::number(self) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(self + 1)
        + " /Root 1 0 R /Info 5 0 R /Index [" + index.trimmed() + "] /W [1 4 1]"
        + (before < 0 ? QByteArray() : " /Prev " + QByteArray::number(before)) + " /Filter /FlateDecode /Length "
        + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\nstartxref\n"
        + QByteArray::number(at) + "\n%%EOF\n";
    return at;
}

// A receipt with a form of thirty fields for notes beside its lines, filled in one field at a time
// and saved `saves` times, each save written after the last as a writer saves a change: the field
// changed, and a cross-reference stream for it that names the catalogue and the save before.
inline QByteArray formSavedOver(int saves)
{
    constexpr int kFields = 30;
    const QList<QByteArray> lines = receiptLines(kFields);
    const QByteArray height = QByteArray::number(pageHeight(kFields));
    // The catalogue is object 1, its pages 2, the page 3, its drawing 4, the information 5, the
    // font 6, the form 7 and its fields 8 on.
    QByteArray drawing;
    QByteArray fields;
    for (int line = 0; line < kFields; ++line) {
        drawing += drawnLine(lines, line);
        fields += QByteArray::number(8 + line) + " 0 R ";
    }
    const auto field = [](int index, const QByteArray& value) {
        const int y = pageHeight(kFields) - 33 - 14 * index;
        return "<< /Type /Annot /Subtype /Widget /FT /Tx /T (note" + QByteArray::number(index) + ") /V (" + value
            + ") /DA (/F1 9 Tf 0 g) /F 4 /P 3 0 R /Rect [220 " + QByteArray::number(y) + " 290 "
            + QByteArray::number(y + 10) + "] >>";
    };
    QList<std::pair<int, QByteArray>> objects { { 1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 7 0 R >>" },
        { 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>" },
        { 3,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 " + height
                + "] /Resources << /Font << /F1 6 0 R >> >> /Contents 4 0 R /Annots [" + fields + "] >>" },
        { 4, PDFBombs::flateStream(drawing) }, { 5, "<< /Producer (A form filler) /CreationDate (D:20261014) >>" },
        { 6, kFont }, { 7, "<< /Fields [" + fields + "] /DA (/F1 9 Tf 0 g) /DR << /Font << /F1 6 0 R >> >> >>" } };
    for (int index = 0; index < kFields; ++index)
        objects.append({ 8 + index, field(index, {}) });
    QByteArray out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    int self = 8 + kFields;
    qsizetype before = appendRevision(out, objects, self, -1);
    for (int save = 1; save <= saves; ++save) {
        const int index = save % kFields;
        before = appendRevision(
            out, { { 8 + index, field(index, "checked " + QByteArray::number(save)) } }, ++self, before);
    }
    return out;
}

} // namespace HonestPDFs

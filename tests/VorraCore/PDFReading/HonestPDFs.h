#pragma once

#include "PDFBombs.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <utility>

#include <cairo-pdf.h>
#include <cairo.h>

// Receipts written as ordinary PDF writers write them, whose shape makes many of their parts refer to
// one shared part, or many drawings draw one: forms that share one dictionary of resources naming
// them all, a form filled in and saved over and over, each save written after the last, every line
// drawn as a transparency group of its own, a letterhead drawn on every page. A check that reads a
// shared part again for each part that refers to it costs far more than such a file's size.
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

// A reference to object `number`.
inline QByteArray reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

// The forms of a receipt whose every line is a form of its own, objects `first` on: the entries of
// a dictionary that names them, and a drawing that draws each.
struct LineForms {
    QByteArray named;
    QByteArray drawing;
};

inline LineForms lineForms(int forms, int first)
{
    LineForms lineForms;
    for (int at = 0; at < forms; ++at) {
        lineForms.named += "/L" + QByteArray::number(at) + ' ' + reference(first + at) + ' ';
        lineForms.drawing += "/L" + QByteArray::number(at) + " Do\n";
    }
    return lineForms;
}

// A receipt whose every line is a form of its own that the page draws, the page and all the forms
// sharing one dictionary of resources that names every form.
inline QByteArray formsSharingResources(int forms)
{
    const QList<QByteArray> lines = receiptLines(forms);
    const QByteArray box = "[0 0 300 " + QByteArray::number(pageHeight(forms)) + "]";
    // The catalogue is object 1, its pages 2, the page 3, the resources 4, the page's drawing 5,
    // the font 6 and the forms 7 on.
    const LineForms named = lineForms(forms, 7);
    QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Resources 4 0 R /Contents 5 0 R >>",
        "<< /ProcSet [/PDF /Text] /Font << /F1 6 0 R >> /XObject << " + named.named + ">> >>",
        PDFBombs::flateStream(named.drawing), kFont };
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

// A receipt of `pages` pages of `lines` lines as the drawing library writes it, each line drawn as a
// transparency group of its own (a form the page draws, with resources of its own).
inline QByteArray drawnInGroups(int pages, int lines)
{
    QByteArray out;
    const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &out, 300, pageHeight(lines));
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    const QList<QByteArray> written = receiptLines(lines);
    for (int page = 0; page < pages; ++page) {
        for (int line = 0; line < lines; ++line) {
            cairo_push_group(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 20, 30 + 14 * line);
            cairo_show_text(cr, written[line].constData());
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

// The file saved `saves` times more, each save written after it as a writer saves a change to the
// document's information: the information object, and a cross-reference section for it whose trailer
// names the catalogue and the section before.
inline QByteArray savedAgain(const QByteArray& pdf, int saves)
{
    const auto numberAfter = [&pdf](QByteArrayView key) {
        const qsizetype at = pdf.lastIndexOf(key) + key.size();
        return pdf.mid(at, 12).trimmed().split(' ').value(0).toInt();
    };
    const int root = numberAfter("/Root");
    const int size = numberAfter("/Size");
    QByteArray out = pdf;
    qsizetype before = numberAfter("startxref");
    for (int save = 1; save <= saves; ++save) {
        const qsizetype info = out.size();
        out += QByteArray::number(size) + " 0 obj\n<< /Producer (A receipt filer) /ModDate (D:20261014"
            + QByteArray::number(100000 + save) + ") >>\nendobj\n";
        const qsizetype xref = out.size();
        out += "xref\n" + QByteArray::number(size) + " 1\n" + QByteArray::number(info).rightJustified(10, '0')
            + " 00000 n \ntrailer\n<< /Size " + QByteArray::number(size + 1) + " /Root " + QByteArray::number(root)
            + " 0 R /Info " + QByteArray::number(size) + " 0 R /Prev " + QByteArray::number(before) + " >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
        before = xref;
    }
    return out;
}

// The catalogue (object 1) and its node of pages (object 2) over `pages` pages, objects 3 on.
inline QList<QByteArray> withPages(int pages)
{
    QByteArray kids;
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(3 + page) + " 0 R ";
    return { "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>" };
}

// A form whose drawing is `drawing`, its dictionary's other entries `more`.
inline QByteArray form(const QByteArray& drawing, const QByteArray& more)
{
    return PDFBombs::flateStream(drawing, "/Type /XObject /Subtype /Form /BBox [0 0 300 200] " + more);
}

// A page of `lines` lines, drawn by object `contents` with `resources`.
inline QByteArray page(int lines, const QByteArray& resources, int contents)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 " + QByteArray::number(pageHeight(lines)) + "] /Resources "
        + resources + " /Contents " + QByteArray::number(contents) + " 0 R >>";
}

// The lines of a page of the pages below.
inline constexpr int kPageLines = 6;

// The objects of `pages` pages, all with `resources`, each drawing `before` and then its lines from
// `firstLine` on: the catalogue and its node of pages, the pages and their drawings, whatever the
// resources name coming after them, from object sharedFrom(pages) on.
inline QList<QByteArray> pagesOfLines(int pages, const QByteArray& resources, const QByteArray& before, int firstLine)
{
    const QList<QByteArray> lines = receiptLines(kPageLines);
    QList<QByteArray> objects = withPages(pages);
    for (int at = 0; at < pages; ++at)
        objects.append(page(kPageLines, resources, 3 + pages + at));
    for (int at = 0; at < pages; ++at) {
        QByteArray drawing = before;
        for (int line = firstLine; line < kPageLines; ++line)
            drawing += drawnLine(lines, line);
        objects.append(PDFBombs::flateStream(drawing));
    }
    return objects;
}

inline int sharedFrom(int pages)
{
    return 3 + 2 * pages;
}

// `pages` pages, each drawing one letterhead form (a logo and the shop's name) before its lines.
inline QByteArray letterheadOnEveryPage(int pages)
{
    const int head = sharedFrom(pages);
    QList<QByteArray> objects = pagesOfLines(pages,
        "<< /Font << /F1 " + reference(head + 1) + " >> /XObject << /Head " + reference(head) + " >> >>", "/Head Do\n",
        1);
    objects.append(form("0.2 0.3 0.6 rg 20 150 30 30 re f\n" + drawnLine(receiptLines(kPageLines), 0),
        "/Resources << /Font << /F1 " + reference(head + 1) + " >> >> "));
    objects.append(kFont);
    return PDFBombs::pdf(objects);
}

// `pages` pages, all with one dictionary of resources, naming the font and a logo each page draws.
inline QByteArray pagesSharingResources(int pages)
{
    const int shared = sharedFrom(pages);
    QList<QByteArray> objects = pagesOfLines(pages, reference(shared), "q /Logo Do Q\n", 0);
    objects.append("<< /ProcSet [/PDF /Text] /Font << /F1 " + reference(shared + 1) + " >> /XObject << /Logo "
        + reference(shared + 2) + " >> >>");
    objects.append(kFont);
    objects.append(form("0.2 0.3 0.6 rg 20 150 30 30 re f\n", {}));
    return PDFBombs::pdf(objects);
}

// A receipt whose every line is a form of its own that the page draws, each form's resources written
// in it and naming the one dictionary of forms they all share.
inline QByteArray formsSharingTheirForms(int forms)
{
    const QList<QByteArray> lines = receiptLines(forms);
    // The catalogue is object 1, its pages 2, the page 3, its drawing 4, the dictionary of forms 5,
    // the font 6 and the forms 7 on.
    const LineForms named = lineForms(forms, 7);
    QList<QByteArray> objects = withPages(1);
    objects.append(page(forms, "<< /XObject 5 0 R >>", 4));
    objects.append(PDFBombs::flateStream(named.drawing));
    objects.append("<< " + named.named + ">>");
    objects.append(kFont);
    for (int at = 0; at < forms; ++at)
        objects.append(form(drawnLine(lines, at), "/Resources << /Font << /F1 6 0 R >> /XObject 5 0 R >> "));
    return PDFBombs::pdf(objects);
}

// A receipt whose `forms` lines are each a form that draws one small form they share (a bullet) and
// then its line.
inline QByteArray formsDrawingOneForm(int forms)
{
    const QList<QByteArray> lines = receiptLines(forms);
    // The catalogue is object 1, its pages 2, the page 3, its drawing 4, the bullet 5, the font 6
    // and the forms 7 on.
    const LineForms named = lineForms(forms, 7);
    QList<QByteArray> objects = withPages(1);
    objects.append(page(forms, "<< /XObject << " + named.named + ">> >>", 4));
    objects.append(PDFBombs::flateStream(named.drawing));
    objects.append(form("0 0 0 rg 10 0 4 4 re f\n", {}));
    objects.append(kFont);
    for (int at = 0; at < forms; ++at)
        objects.append(form("/Bullet Do\n" + drawnLine(lines, at),
            "/Resources << /Font << /F1 6 0 R >> /XObject << /Bullet 5 0 R >> >> "));
    return PDFBombs::pdf(objects);
}

// `pages` pages that each draw a logo form whose resources, written in it, hold `spaces` colour spaces
// written in place, each an indexed palette of 256 colours.
inline QByteArray logoWithColourSpaces(int pages, int spaces)
{
    const int logo = sharedFrom(pages);
    QList<QByteArray> objects = pagesOfLines(pages,
        "<< /Font << /F1 " + reference(logo + 1) + " >> /XObject << /Logo " + reference(logo) + " >> >>",
        "q /Logo Do Q\n", 0);
    QByteArray palette;
    for (int colour = 0; colour < 256; ++colour)
        palette += QByteArray(1, char(colour)) + char(255 - colour) + char(colour / 2);
    QByteArray colourSpaces;
    QByteArray drawing;
    for (int space = 0; space < spaces; ++space) {
        colourSpaces += "/C" + QByteArray::number(space) + " [/Indexed /DeviceRGB 255 <" + palette.toHex() + ">] ";
        drawing += "/C" + QByteArray::number(space) + " cs " + QByteArray::number(space) + " sc "
            + QByteArray::number(20 + space % 8 * 4) + " 150 4 4 re f\n";
    }
    objects.append(form(drawing, "/Resources << /ColorSpace << " + colourSpaces + ">> >> "));
    objects.append(kFont);
    return PDFBombs::pdf(objects);
}

} // namespace HonestPDFs

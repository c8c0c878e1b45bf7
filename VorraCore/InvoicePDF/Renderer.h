#pragma once

#include "Books/DocMath.h"
#include "Models/Library.h"
#include "Money/Currency.h"
#include "Money/Day.h"
#include "PDFCanvas/PDFCanvas.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace InvoicePDF {

// A4 in points; the layout uses the width as a constant.
inline constexpr double pageWidth = 595.28;
inline constexpr double pageHeight = 841.89;

// Lays out one document as PDF pages, made for one rendering and dropped afterwards. Each section
// draws at the cursor `y` (points from the top of the current page) and leaves it below what it
// drew; a section that runs out of room begins a new page and goes on below its continuation line.
class Renderer {
public:
    // One column of the line table.
    struct Col {
        QString title; // before upper-casing
        double w = 0; // points, including the room on both sides of the text
        PDFCanvas::Align align = PDFCanvas::Align::left;
    };

    Renderer(const Document& document, const Library& library, const std::optional<QImage>& logo, Day today);

    // Draws every section in order and returns the finished PDF.
    QByteArray run();

    // The frame, header and parties.
    void newPage();
    void header();
    void parties();
    // The line table.
    void tableHeader();
    void table();
    // The totals column with the notes beside it, and the HSN/SAC summary.
    void totals();
    void hsnSummary();
    // The end matter and the status stamp.
    void notesBlock(double maxWidth);
    void footer();
    void signature(std::optional<double> top);
    void watermark();

    // The seller as printed: the document's snapshot once issued, else the live business.
    PartySnapshot seller() const;
    // The buyer as printed: the document's snapshot, else its client's details; absent without a client.
    std::optional<PartySnapshot> buyer() const;
    // The table's columns, by regime, supply and discounts.
    QList<Col> columns() const;
    bool showDiscount() const;
    bool showTaxColumn() const;
    // "UTGST" when the place of supply is a union territory that charges it in place of SGST,
    // else "SGST": the name of the state half of an intra-state tax wherever the document shows it.
    QString stateTaxName() const;

    // Whether the run draws the HSN/SAC summary.
    bool wantsHSNSummary() const;

private:
    // A label: upper-cased, in the label style; returns the height drawn.
    double label(const QString& s, double x, double y, double width);
    QString amount(qint64 minor) const;
    // The document's client record, by its id.
    std::optional<Client> client() const;

    const Document& d;
    const Library& lib;
    std::optional<QImage> logo;
    Day today;
    const Business& b;
    Currency cur;
    DocTotals t;
    PDFCanvas c;
    QColor accent;
    QColor ink;
    QColor ink2;
    QColor ink3;
    QColor rule;
    QColor tint;
    double margin = 40;
    double y = 0;
    int page = 0;
    PDFCanvas::Style sBody;
    PDFCanvas::Style sSmall;
    PDFCanvas::Style sStrong;
    PDFCanvas::Style sLabel;
    PDFCanvas::Style sName;
    PDFCanvas::Style sTitle;
    PDFCanvas::Style sTotal;
    PDFCanvas::Style sNum;
    double notesY = 0;
    QSet<int> stamped;
};

// The bottom of the usable area of a page, and the lower limit the table rows keep to.
inline constexpr double usableBottom = pageHeight - 56;
inline constexpr double tableBottom = pageHeight - 70;
// The content width between the margins.
inline constexpr double contentWidth = pageWidth - 80;

// Separator of the parts of one printed line: two spaces, a middle dot, two spaces.
inline const QString dotSeparator = QStringLiteral("  \u00B7  ");

} // namespace InvoicePDF

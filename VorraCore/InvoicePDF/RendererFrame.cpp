/*
 * Lays a document out as a PDF and names its file. render() builds one Renderer, whose constructor
 * settles the totals, colours and text styles, and run() then draws the sections from the top
 * down. The header, parties, table and totals share the canvas and the cursor y, each starting
 * where the one before left it, so their order is the order on the page. newPage() may be called
 * from inside a section and resets that shared position.
 */
#include "InvoicePDF.h"
#include "Renderer.h"

#include "LibraryStore/LibraryStore.h"
#include "Money/MoneyFormat.h"
#include "PDFCanvas/CanvasColor.h"
#include "Support/UnseenText.h"

using namespace Qt::Literals::StringLiterals;

namespace InvoicePDF {

namespace {

PDFCanvas::Style makeStyle(const QString& font, double size, const QColor& color, PDFCanvas::Align align)
{
    return PDFCanvas::Style { PDFCanvas::font(font, size), color, align, 1.5, 0 };
}

} // namespace

QString title(const Document& document, const Business& business)
{
    switch (document.kind) {
    case DocKind::invoice:
        switch (business.regime) {
        case TaxRegime::gstIndia:
            return u"Tax Invoice"_s;
        case TaxRegime::gstComposition:
            return u"Bill of Supply"_s;
        case TaxRegime::simple:
            // The tax's name is compared in upper case, so "Vat" gives "VAT Invoice", while "Sales
            // Tax" gives "Tax Invoice".
            return business.taxName.toUpper() == u"VAT" ? u"VAT Invoice"_s : u"Tax Invoice"_s;
        case TaxRegime::none:
            return u"Invoice"_s;
        }
        // Reached when the regime matches no case above; without it control would run on into the
        // estimate's title.
        return u"Invoice"_s;
    case DocKind::estimate:
        return u"Estimate"_s;
    case DocKind::creditNote:
        return u"Credit Note"_s;
    }
    return u"Invoice"_s;
}

QString fileName(const Document& document, const QString& client)
{
    // The leading :: takes the global title() for the kind, not the one above that depends on the
    // tax regime.
    QString kind = ::title(document.kind);
    kind.remove(u' ');
    // A number's pattern is typed in the settings: what no one sees in it stays out of the name.
    QString number = UnseenText::asOneLine(document.displayNumber(), UnseenText::Kind::code);
    // A slash would be read as a folder in a path: "INV/25/7" becomes "INV-25-7".
    number.replace(u'/', u'-');
    return kind + u' ' + number + u' ' + LibraryStore::slug(client) + u".pdf"_s;
}

QByteArray render(const Document& document, const Library& library, const std::optional<QImage>& logo, Day today)
{
    Renderer renderer(document, library, logo, today);
    return renderer.run();
}

Renderer::Renderer(const Document& document, const Library& library, const std::optional<QImage>& logoImage, Day day)
    : d(document)
    , lib(library)
    , logo(logoImage)
    , today(day)
    , b(library.business)
    , cur(Currency::of(document.currency))
    , t(DocMath::totals(document))
    , c(QSizeF(pageWidth, pageHeight), title(document, library.business) + u' ' + document.displayNumber(),
          library.business.name)
    , accent(CanvasColor::hex(library.business.accentHex, 1.0))
    , ink(CanvasColor::hex(u"1D1B18", 1.0))
    , ink2(CanvasColor::hex(u"1D1B18", 0.62))
    , ink3(CanvasColor::hex(u"1D1B18", 0.42))
    , rule(CanvasColor::hex(u"1D1B18", 0.12))
    , tint(CanvasColor::hex(library.business.accentHex, 0.07))
{
    using A = PDFCanvas::Align;
    sBody = makeStyle(u"AvenirNext-Regular"_s, 8.6, ink, A::left);
    sSmall = makeStyle(u"AvenirNext-Regular"_s, 7.4, ink2, A::left);
    sStrong = makeStyle(u"AvenirNext-DemiBold"_s, 8.6, ink, A::left);
    sLabel = makeStyle(u"AvenirNext-DemiBold"_s, 6.8, ink3, A::left);
    sName = makeStyle(u"Charter-Bold"_s, 17, ink, A::left);
    sTitle = makeStyle(u"Charter-Bold"_s, 21, accent, A::right);
    sTotal = makeStyle(u"Charter-Bold"_s, 13, ink, A::right);
    sNum = makeStyle(u"AvenirNext-Medium"_s, 8.6, ink, A::right);
}

// An estimate gets no summary, nor does a document whose tax comes to zero, even when its lines
// carry codes.
bool Renderer::wantsHSNSummary() const
{
    return b.regime == TaxRegime::gstIndia && d.kind != DocKind::estimate && !t.byHSN.isEmpty() && t.tax.total() > 0;
}

QByteArray Renderer::run()
{
    newPage();
    header();
    parties();
    table();
    totals();
    if (wantsHSNSummary())
        hsnSummary();
    footer();
    watermark();
    return c.finish();
}

void Renderer::newPage()
{
    // The page being left gets its watermark here, after its content, and the last page gets its
    // own from run(). On the first call there is no page yet to mark.
    if (page > 0)
        watermark();
    c.beginPage();
    page += 1;
    c.fill(QRectF(0, 0, pageWidth, 5), accent);
    y = margin;
    // The notes beside the totals stay on the page they were drawn on: a section that begins this
    // page must not wait below where they ended there.
    notesY = 0;
    // The first page has the full header instead; a later one opens with a single line naming the
    // document, and its content starts 22 points lower.
    if (page > 1) {
        const QString continued = title(d, b) + u' ' + d.displayNumber() + u" \u00B7 continued"_s;
        c.text(continued, sSmall, margin, y, contentWidth);
        c.text(u"Page "_s + QString::number(page), sSmall.aligned(PDFCanvas::Align::right), margin, y, contentWidth);
        y += 22;
    }
}

double Renderer::label(const QString& s, double x, double top, double width)
{
    return c.text(s.toUpper(), sLabel, x, top, width);
}

QString Renderer::amount(qint64 minor) const
{
    return MoneyFormat::string(minor, cur);
}

std::optional<Client> Renderer::client() const
{
    return lib.client(d.clientID);
}

} // namespace InvoicePDF

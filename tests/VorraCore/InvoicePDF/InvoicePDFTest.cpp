/*
 * Renders sample invoices, estimates and credit notes to PDF bytes and reads them back the way a
 * reader would, so wording, layout, stamps, logo and payment code are checked on the finished
 * page. The rendering tests build a sample library, pick a document from it by name, sometimes
 * alter either, and hand both to the renderer. The result is then read in one of three ways: Qt
 * Pdf for texts and their boxes, pdftotext for texts by position, or page pictures for pixels and
 * QR codes. Titles and file names are checked without rendering. Expected texts are literals that
 * follow the sample data, so a changed sample needs its expectations changed as well.
 */
#include "InvoicePDF/InvoicePDF.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "PDFCanvas/PDFPages.h"
#include "PDFTestSupport.h"
#include "support/InvoiceSamples.h"
#include "support/TestValues.h"

#include <QPdfDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using PDFTestSupport::pageTexts;

namespace {

// Returns a copy, so a test may alter the document without touching the one in the library. An
// unknown name adds a failure and yields a default document: ASSERT_ macros cannot be used in a
// function that returns a value, so the test runs on with it.
Document sample(const Library& library, const QString& name)
{
    for (const InvoiceSamples::Sample& s : InvoiceSamples::samples(library)) {
        if (s.name == name)
            return s.document;
    }
    ADD_FAILURE() << "no sample " << name.toStdString();
    return {};
}

// The texts of every page, joined; pdfium may break a wrapped text anywhere, so expected texts are
// short runs that fit one line.
QString allText(const QStringList& pages)
{
    QString all = pages.join(u'\n');
    // Without one form of line end, the case that forbids "TAX\n" would pass on a page that holds
    // "TAX\r\n".
    all.replace(u"\r\n"_s, u"\n"_s);
    // No-break spaces become plain blanks, so the expected texts can be typed with ordinary ones.
    all.replace(QChar(0x00A0), u' ');
    return all;
}

// The boxes, in points, of every occurrence of `s` in the page's text.
QList<QRectF> textBoxes(QPdfDocument& pdf, int page, const QString& s)
{
    const QString all = pdf.getAllText(page).text();
    QList<QRectF> boxes;
    // The index into the page's text is also the index the selection takes, so both must come from
    // the same unaltered text; the tidied text from allText would shift it. Searching on from at +
    // 1 finds occurrences that overlap too.
    for (qsizetype at = all.indexOf(s); at >= 0; at = all.indexOf(s, at + 1))
        boxes.append(pdf.getSelectionAtIndex(page, int(at), int(s.size())).boundingRectangle());
    return boxes;
}

} // namespace

TEST(InvoicePDF, TitlesByKindAndRegime)
{
    // The kind decides first: an estimate or credit note keeps its title under GST or VAT alike.
    // For invoices the regime decides, and under the simple regime the tax name does, whatever its
    // case: "vat" gives "VAT Invoice", while "Sales tax" gives "Tax Invoice". With no tax regime
    // the name is ignored, so "VAT" still gives plain "Invoice".
    const struct {
        DocKind kind;
        TaxRegime regime;
        QString taxName, title;
    } cases[] = {
        { DocKind::invoice, TaxRegime::gstIndia, u"GST"_s, u"Tax Invoice"_s },
        { DocKind::invoice, TaxRegime::gstComposition, u"GST"_s, u"Bill of Supply"_s },
        { DocKind::invoice, TaxRegime::simple, u"vat"_s, u"VAT Invoice"_s },
        { DocKind::invoice, TaxRegime::simple, u"Sales tax"_s, u"Tax Invoice"_s },
        { DocKind::invoice, TaxRegime::none, u"VAT"_s, u"Invoice"_s },
        { DocKind::estimate, TaxRegime::gstIndia, u"GST"_s, u"Estimate"_s },
        { DocKind::creditNote, TaxRegime::simple, u"VAT"_s, u"Credit Note"_s },
    };
    for (const auto& c : cases) {
        // A new business each round, so a case differs from the defaults in its regime and tax
        // name alone.
        Business business;
        business.regime = c.regime;
        business.taxName = c.taxName;
        EXPECT_EQ(InvoicePDF::title(Document(c.kind, kToday, kToday), business), c.title);
    }
}

TEST(InvoicePDF, FileNames)
{
    Document invoice(DocKind::invoice, kToday, kToday);
    // The slashes would part folders in a path, so INV/2025-26/001 becomes INV-2025-26-001 in the
    // file name.
    invoice.number = u"INV/2025-26/001"_s;
    EXPECT_EQ(InvoicePDF::fileName(invoice, u"Acme Traders"_s), u"Invoice INV-2025-26-001 acme-traders.pdf"_s);
    // No number is set here, so "Draft" takes its place in the name.
    const Document credit(DocKind::creditNote, kToday, kToday);
    // A run of dots and blanks becomes one hyphen and none is left at the end: "Pvt. Ltd." gives
    // "pvt-ltd".
    EXPECT_EQ(
        InvoicePDF::fileName(credit, u"Acme Traders Pvt. Ltd."_s), u"Creditnote Draft acme-traders-pvt-ltd.pdf"_s);
    // An empty client name falls back to "receipt", so the name never ends in a bare blank before
    // ".pdf".
    EXPECT_EQ(InvoicePDF::fileName(credit, {}), u"Creditnote Draft receipt.pdf"_s);
    // Every sign a client's name shows, the number sign over a digit too; nothing no one sees.
    EXPECT_EQ(InvoicePDF::fileName(invoice, u"Noor \u06001\u200B Traders/Sons\u0007"_s),
        u"Invoice INV-2025-26-001 noor-\u06001-traders-sons.pdf"_s);
}

TEST(InvoicePDF, WritesDocumentInformationAndA4Pages)
{
    const Library library = InvoiceSamples::library();
    // The loaded document reads from a buffer over the bytes, so all three are kept together in
    // one object for as long as the pages are asked about.
    PDFTestSupport::LoadedPDF loaded(InvoicePDF::render(sample(library, u"multi-page"_s), library, {}, kToday));
    const QPdfDocument& pdf = loaded.document;
    // The checks below mean nothing for a document that did not load, so the test stops here if it
    // did not.
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    // The sample has no number yet, so the title carries "Draft" after the kind, as the continued
    // pages' headings do.
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), u"Tax Invoice Draft"_s);
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Author).toString(), u"Lakshmi Design Studio"_s);
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Creator).toString(), u"Vorra"_s);
    ASSERT_GE(pdf.pageCount(), 3);
    // A4 is 210 × 297 mm; at 72 points to the inch, 210 / 25.4 × 72 is 595.28 and 297 / 25.4 × 72
    // is 841.89.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595.28, 0.01);
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 841.89, 0.01);
}

// Each document, changed from a sample, with texts its pages must show and texts they must not.
TEST(InvoicePDF, PrintsWhatEachKindOfDocumentCarries)
{
    using Change = std::function<void(Library&, Document&)>;
    // A case is matched against the text of all its pages joined, so it tells whether a text is
    // printed, not on which page or where.
    const struct {
        const char* what;
        QString sample;
        // Left empty where the sample is used as it is; otherwise it alters this case's own copies
        // of the library and the document.
        Change change;
        // Both lists are matched as parts of the text and by case. So the first case can require
        // "Paid 9 Jun" and forbid "PAID", the stamp, at once.
        QStringList present, absent;
    } cases[] = {
        { "intra-state invoice, partly paid", u"intra-state"_s, {},
            { u"Tax Invoice"_s, u"INVOICE NO."_s, u"INV/2025-26/014"_s, u"ISSUED"_s, u"2 Jun 2025"_s, u"DUE"_s,
                u"17 Jun 2025"_s, u"REFERENCE"_s, u"PO-4471"_s, u"Lakshmi Design Studio"_s, u"GSTIN 27AAPFL1234C1ZV"_s,
                u"PAN AAPFL1234C"_s, u"State: Maharashtra (27)"_s, u"BILL TO"_s, u"Acme Traders Pvt. Ltd."_s,
                u"GSTIN 27AABCA1234D1Z5"_s, u"State Maharashtra (27)"_s, u"PLACE OF SUPPLY"_s,
                u"Within the state (CGST + SGST)"_s, u"Reverse charge: No"_s, u"HSN/SAC"_s, u"998391"_s, u"4911"_s,
                u"24 hrs"_s, u"500 pcs"_s, u"2,500.00"_s, u"DISC."_s, u"10%"_s, u"1,08,000.00"_s, u"Subtotal"_s,
                u"Discount"_s, u"Taxable value"_s, u"CGST @ 9%"_s, u"SGST @ 9%"_s, u"CGST @ 6%"_s, u"Round off"_s,
                u"Rupees Three Lakh"_s, u"Only"_s, u"Paid 9 Jun (incl. TDS ₹10,000.00)"_s, u"−₹1,00,000.00"_s,
                u"Balance due"_s, u"HSN / SAC SUMMARY"_s, u"TAXABLE VALUE"_s, u"TOTAL TAX"_s, u"NOTES"_s,
                u"Source files"_s, u"Scan to pay"_s, u"lakshmidesign@okhdfcbank"_s, u"PAY TO"_s,
                u"A/c 50200012345678"_s, u"IFSC HDFC0000123"_s, u"For Lakshmi Design Studio"_s,
                u"Authorised signatory"_s, u"TERMS"_s, u"Thank you for your business."_s,
                u"This is a computer-generated document."_s },
            { u"IGST"_s, u"PAID"_s, u"DRAFT"_s, u"Unregistered"_s, u"EXCHANGE RATE"_s } },
        { "inter-state invoice, paid", u"inter-state"_s, {},
            { u"Between states (IGST)"_s, u"State Karnataka (29)"_s, u"Karnataka (29)"_s, u"IGST @ 18%"_s, u"3 days"_s,
                u"PAID"_s, u"Balance due"_s, u"PAY TO"_s },
            { u"lakshmidesign@okhdfcbank"_s, u"CGST"_s, u"SGST"_s, u"Scan to pay"_s, u"DISC."_s } },
        { "export under LUT in dollars", u"export-lut"_s, {},
            { u"Outside India (96 · Other countries)"_s, u"Export under LUT (no IGST)"_s, u"Country United States"_s,
                u"EXCHANGE RATE"_s, u"1 USD = 83.25 INR"_s, u"AMOUNT"_s, u"LUT AD270325012345X."_s, u"$6,920.00"_s,
                u"Dollars"_s, u"UPI lakshmidesign@okhdfcbank"_s },
            { u"Unregistered"_s, u"HSN / SAC SUMMARY"_s, u"Scan to pay"_s, u"TAXABLE"_s, u"IGST @"_s } },
        { "estimate", u"estimate"_s, {},
            { u"Estimate"_s, u"ESTIMATE NO."_s, u"EST/2025-26/006"_s, u"DATE"_s, u"VALID UNTIL"_s, u"10 Jul 2025"_s,
                u"PREPARED FOR"_s, u"PLACE OF SUPPLY"_s, u"TERMS"_s, u"50% on acceptance"_s, u"Total"_s },
            { u"DUE"_s, u"BILL TO"_s, u"PAY TO"_s, u"HSN / SAC SUMMARY"_s, u"Scan to pay"_s, u"computer-generated"_s,
                u"EXCHANGE RATE"_s } },
        { "credit note", u"credit-note"_s, {},
            { u"Credit Note"_s, u"NOTE NO."_s, u"CN/2025-26/003"_s, u"AGAINST"_s, u"INV/2025-26/014"_s,
                u"INVOICE DATE"_s, u"2 Jun 2025"_s, u"Credit total"_s, u"Reason: Brochure quantity"_s,
                u"HSN / SAC SUMMARY"_s, u"CGST @ 6%"_s },
            { u"PAY TO"_s, u"Balance due"_s, u"computer-generated"_s, u"PAID"_s, u"Page"_s } },
        { "credit note whose invoice is gone", u"credit-note"_s,
            [](Library& library, Document&) { library.documents.removeFirst(); }, { u"NOTE NO."_s },
            { u"AGAINST"_s, u"INVOICE DATE"_s } },
        { "invoice in euros with IGST paid", u"foreign-currency"_s, {},
            { u"Export with IGST paid"_s, u"1 EUR = 91.48 INR"_s, u"IGST @ 18%"_s,
                u"Supply meant for export on payment of integrated tax."_s, u"Country Germany"_s, u"€"_s, u"Euro"_s },
            { u"Scan to pay"_s, u"CGST"_s } },
        { "draft without a client or a business name", u"intra-state"_s,
            [](Library& library, Document& d) {
                // The name is cleared here and the seller's details below, so neither can supply
                // one and the page must show "Your business".
                library.business.name.clear();
                // The payments stay in the document, yet a draft must print neither them nor a
                // balance due.
                d.state = DocState::draft;
                d.number.reset();
                d.clientID.reset();
                d.billTo.reset();
                d.seller.reset();
            },
            { u"Your business"_s, u"No client chosen"_s, u"DRAFT"_s, u"Draft"_s, u"Scan to pay"_s },
            { u"Unregistered"_s, u"Balance due"_s, u"Paid 9 Jun"_s } },
        // UTGST in the tax title, the tax lines and the HSN summary's heading alike.
        { "unregistered domestic client in a union territory", u"intra-state"_s,
            [](Library&, Document& d) {
                d.billTo->taxID.clear();
                // The code is stored without its leading zero and must still be printed with two
                // digits, as "Chandigarh (04)".
                d.billTo->stateCode = u"4"_s;
                // The supply type is left alone, so the document still counts as within the state;
                // the territory's code is what turns the second half of the tax from SGST into
                // UTGST.
                d.placeOfSupply = u"4"_s;
            },
            { u"Unregistered"_s, u"Chandigarh (04)"_s, u"Within the state (CGST + UTGST)"_s, u"UTGST @ 9%"_s,
                u"HSN / SAC SUMMARY"_s, u"RATE CGST UTGST TOTAL TAX"_s },
            { u"SGST"_s } },
        { "composition scheme", u"intra-state"_s,
            [](Library& library, Document& d) {
                // The regime belongs to the business and the supply type to the document, so both
                // are changed to make a matching pair.
                library.business.regime = TaxRegime::gstComposition;
                d.supply = SupplyType::noTax;
            },
            { u"Bill of Supply"_s, u"Composition taxable person"_s, u"AMOUNT"_s, u"HSN/SAC"_s, u"PLACE OF SUPPLY"_s },
            { u"HSN / SAC SUMMARY"_s, u"CGST"_s, u"Reverse charge"_s, u"computer-generated"_s } },
        { "estimate on the composition scheme", u"estimate"_s,
            [](Library& library, Document& d) {
                // An estimate keeps its own title on this scheme, where the invoice above turns
                // into a Bill of Supply, but it carries the same words about the composition
                // taxable person.
                library.business.regime = TaxRegime::gstComposition;
                d.supply = SupplyType::noTax;
            },
            { u"Estimate"_s, u"PREPARED FOR"_s, u"AMOUNT"_s, u"Composition taxable person"_s },
            { u"PLACE OF SUPPLY"_s, u"TAX\n"_s, u"TAXABLE"_s } },
        { "VAT business in pounds", u"intra-state"_s,
            [](Library& library, Document& d) {
                Business& b = library.business;
                b.regime = TaxRegime::simple;
                b.taxName = u"VAT"_s;
                // The label is read from the business and the number from the document's seller,
                // and the page joins them as "VAT no. GB123456789".
                b.taxIDLabel = u"VAT no."_s;
                b.homeCurrency = u"GBP"_s;
                d.supply = SupplyType::simple;
                d.currency = u"GBP"_s;
                d.seller->taxID = u"GB123456789"_s;
                d.billTo->taxID = u"GB987654321"_s;
                // Tax rates are in basis points, hundredths of a percent: 2000 is the 20% in "VAT
                // @ 20%". Each line gets the same rate in place of the GST rates it had.
                for (Line& line : d.lines)
                    line.taxBP = 2000;
                d.payments.clear();
            },
            { u"VAT Invoice"_s, u"VAT no. GB123456789"_s, u"Tax ID GB987654321"_s, u"VAT @ 20%"_s, u"£"_s },
            { u"HSN"_s, u"GSTIN"_s, u"PLACE OF SUPPLY"_s, u"Pounds"_s, u"Only"_s, u"Scan to pay"_s,
                u"computer-generated"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Library and document are made anew for each case, so one case's change cannot reach the
        // next.
        Library library = InvoiceSamples::library();
        Document document = sample(library, c.sample);
        if (c.change) {
            c.change(library, document);
            // The renderer is given the document and the library apart, and the library holds a
            // copy of its own. Putting the altered document in place of the stored one with the
            // same id keeps the two from disagreeing, whichever of them a detail is read from.
            for (Document& stored : library.documents) {
                if (stored.id == document.id)
                    stored = document;
            }
        }
        const QString text = allText(pageTexts(InvoicePDF::render(document, library, {}, kToday)));
        for (const QString& expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << "missing " << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << "unexpected " << unexpected.toStdString();
    }
}

TEST(InvoicePDF, LongDocumentsContinueOnNumberedPages)
{
    const Library library = InvoiceSamples::library();
    const QStringList pages = pageTexts(InvoicePDF::render(sample(library, u"multi-page"_s), library, {}, kToday));
    // Three pages at least, so that there is a middle page as well as a first and a last; it also
    // makes the access to the second page further down valid.
    ASSERT_GE(pages.size(), 3);
    // The first page has the full header instead, so it bears neither the short heading nor a page
    // number.
    EXPECT_FALSE(pages.first().contains(u"continued"));
    EXPECT_FALSE(pages.first().contains(u"Page 1"));
    // Starts at index 1, the second page. The printed number counts from one, so index 1 must read
    // "Page 2".
    for (int page = 1; page < pages.size(); ++page) {
        EXPECT_TRUE(pages.at(page).contains(u"Tax Invoice Draft · continued"_s)) << page;
        EXPECT_TRUE(pages.at(page).contains(u"Page %1"_s.arg(page + 1))) << page;
        EXPECT_TRUE(pages.at(page).contains(u"DRAFT"_s)) << page;
    }
    EXPECT_TRUE(pages.first().contains(u"DRAFT"_s));
    // Row numbers run on across pages, and every page with rows repeats the header band.
    const QString all = allText(pages);
    // Looked for in all pages together, since the page this row falls on depends on the row
    // heights.
    EXPECT_TRUE(all.contains(u"batch 12"_s));
    EXPECT_TRUE(pages.at(1).contains(u"QTY"_s));
}

TEST(InvoicePDF, ThePaymentCodeOnThePageReadsBackAsTheLink)
{
    const Library library = InvoiceSamples::library();
    const Document invoice = sample(library, u"intra-state"_s);
    // The second argument is the page's width in pixels. 1600 over 595.28 points gives about 2.7
    // pixels a point, which leaves the code's small squares large enough for zbar to read.
    const QList<QImage> images = PDFPages::images(InvoicePDF::render(invoice, library, {}, kToday), 1600);
    ASSERT_FALSE(images.isEmpty());
    // The payment code stands near the end of the document, so only the last page is searched.
    const QStringList codes = PDFTestSupport::readQRCodes(images.last());
    // The balance: the total less the credit note and the payment with its TDS.
    const qint64 due = DocMath::total(invoice) - 4'760'00 - 1'00'000'00;
    // Amounts are in paise, with the digits grouped as lakhs are: 4'760'00 is ₹4,760.00 and
    // 1'00'000'00 is ₹1,00,000.00. The payment already includes its ₹10,000.00 of TDS, so the TDS
    // is not taken off a second time.
    EXPECT_EQ(balance(library, invoice), due);
    // Comparing the whole list also requires that there is exactly one code on the page.
    EXPECT_EQ(codes,
        QStringList { UPI::link(u"lakshmidesign@okhdfcbank"_s, u"Lakshmi Design Studio"_s, due, u"INV/2025-26/014"_s) })
        << codes.join(u' ').toStdString();
    // Spells the start of the link out, so that a mistake in UPI::link, which made the expected
    // text above, cannot hide. value(0) gives an empty string when no code was read.
    EXPECT_TRUE(codes.value(0).startsWith(u"upi://pay?pa=lakshmidesign@okhdfcbank&pn=Lakshmi%20Design%20Studio&am="));
}

TEST(InvoicePDF, AVoidInvoiceAsksForNoPayment)
{
    // The business has bank details, a UPI ID and the payment code turned on.
    const Library library = InvoiceSamples::library();
    // Were the code turned off in the sample, finding none on the pages would prove nothing.
    ASSERT_TRUE(library.business.showUPIQR);
    const QByteArray pdf = InvoicePDF::render(sample(library, u"void"_s), library, {}, kToday);
    const QString text = allText(pageTexts(pdf));
    // These show that the page was drawn in full, so the texts missing below were left out on
    // purpose.
    for (const QString& expected : { u"VOID"_s, u"INV/2025-26/013"_s, u"For Lakshmi Design Studio"_s, u"TERMS"_s })
        EXPECT_TRUE(text.contains(expected)) << "missing " << expected.toStdString();
    for (const QString& unexpected : { u"PAY TO"_s, u"A/c"_s, u"50200012345678"_s, u"IFSC"_s, u"HDFC Bank"_s,
             u"SWIFT"_s, u"UPI"_s, u"lakshmidesign@okhdfcbank"_s, u"Scan to pay"_s, u"Balance due"_s })
        EXPECT_FALSE(text.contains(unexpected)) << "unexpected " << unexpected.toStdString() << "\n"
                                                << text.toStdString();
    const QList<QImage> pages = PDFPages::images(pdf, 1600);
    ASSERT_FALSE(pages.isEmpty());
    // The code may not appear on any page, so each picture is searched rather than just the last.
    for (const QImage& page : pages)
        EXPECT_EQ(PDFTestSupport::readQRCodes(page), QStringList());
}

// The stamp across a page crosses the totals and the HSN summary; read back from the page, as
// pdftotext reads it by position, those rows stay whole and the stamp is one word on each page.
TEST(InvoicePDF, TheStampLeavesTheRowsItCrossesWhole)
{
    using PDFTestSupport::Reading;
    const struct {
        QString sample, stamp;
        QStringList rows; // whole lines of the page as laid out, runs of blanks read as one
    } cases[] = {
        { u"inter-state"_s, u"PAID"_s,
            { u"HSN/SAC TAXABLE VALUE RATE IGST TOTAL TAX"_s, u"998399 ₹1,19,000.00 18% ₹21,420.00 ₹21,420.00"_s,
                u"Rupees One Lakh Forty Thousand Four Hundred Twenty Only"_s, u"Balance due ₹0.00"_s } },
        { u"void"_s, u"VOID"_s,
            { u"HSN/SAC TAXABLE VALUE RATE CGST SGST TOTAL TAX"_s,
                u"998391 ₹28,000.00 18% ₹2,520.00 ₹2,520.00 ₹5,040.00"_s,
                u"998399 ₹10,800.00 18% ₹972.00 ₹972.00 ₹1,944.00"_s,
                u"Rupees Forty Five Thousand Seven Hundred Eighty Four Only"_s } },
        { u"multi-page"_s, u"DRAFT"_s, { u"HSN/SAC TAXABLE VALUE RATE CGST SGST TOTAL TAX"_s } },
    };
    const Library library = InvoiceSamples::library();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample.toStdString());
        const QByteArray pdf = InvoicePDF::render(sample(library, c.sample), library, {}, kToday);
        // Flow shows whether the stamp breaks into the running text, layout whether the rows stay
        // on one line. Flow may split a table's columns, so the rows are compared only under
        // layout.
        for (const Reading reading : { Reading::flow, Reading::layout }) {
            SCOPED_TRACE(reading == Reading::layout ? "layout" : "reading order");
            const QString text = PDFTestSupport::popplerText(pdf, reading);
            // The lines of all pages together. simplified() turns the gaps between columns into
            // single blanks and drops the form feed that clings to the first line of a later page,
            // so a row can be compared whole.
            QStringList lines;
            for (const QString& line : text.split(u'\n'))
                lines.append(line.simplified());
            // Each page ends in a form feed, so two pages split into three pieces, the last of
            // them empty.
            QStringList pages = text.split(u'\f');
            pages.removeLast(); // after the last page's form feed
            ASSERT_FALSE(pages.isEmpty());
            // Counts lines equal to the stamp, not lines that contain it: the word must stand on a
            // line of its own, once on each page, not zero times or twice.
            for (const QString& page : pages)
                EXPECT_EQ(page.split(u'\n').count(c.stamp), 1) << page.toStdString();
            // No letter of the stamp stands on its own among the words.
            for (const QString& line : lines) {
                // A stamp torn apart by position would leave single letters such as "P" between
                // other words. A sample text with a one-letter word that is also in its stamp,
                // such as "A" under PAID, would fail here too.
                for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                    EXPECT_FALSE(word.size() == 1 && c.stamp.contains(word)) << line.toStdString();
            }
            if (reading == Reading::layout) {
                for (const QString& row : c.rows)
                    EXPECT_TRUE(lines.contains(row)) << "not whole: " << row.toStdString() << "\n"
                                                     << text.toStdString();
            }
        }
        // The word in the text layer leaves the strip above the header blank.
        const QList<QImage> pictures = PDFPages::images(pdf, 595.28 * 2);
        ASSERT_FALSE(pictures.isEmpty());
        // Probes from 7 to 38 points down and from 40 to 300 points across, at every second row
        // and third column of pixels. ASSERT ends the test at the first mark found, rather than
        // report thousands of pixels.
        for (int y = 2 * 7; y < 2 * 38; y += 2) {
            for (int x = 2 * 40; x < 2 * 300; x += 3)
                ASSERT_EQ(pictures.first().pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
        }
    }
}

TEST(InvoicePDF, DrawsTheLogoInProportion)
{
    Library library = InvoiceSamples::library();
    const Document invoice = sample(library, u"intra-state"_s);
    // Four times as wide as high, so a logo 120 points wide must be 30 high; one stretched into
    // another shape would fail the probes below.
    QImage wide(1000, 250, QImage::Format_RGB32);
    wide.fill(Qt::black);
    const QList<QImage> pages = PDFPages::images(InvoicePDF::render(invoice, library, wide, kToday), 595.28 * 2);
    ASSERT_FALSE(pages.isEmpty());
    // 120 × 30 points at the top-left margin: black from (40, 40) to (160, 70).
    const QImage& page = pages.first();
    // The probes lie two points to either side of the edges, clear of their blurred pixels: (42,
    // 42) and (158, 68) are inside the logo, (162, 55) is just right of it and (100, 72) just
    // below.
    EXPECT_EQ(qGray(page.pixel(2 * 42, 2 * 42)), 0);
    EXPECT_EQ(qGray(page.pixel(2 * 158, 2 * 68)), 0);
    EXPECT_GT(qGray(page.pixel(2 * 162, 2 * 55)), 200);
    EXPECT_GT(qGray(page.pixel(2 * 100, 2 * 72)), 200);
}

TEST(InvoicePDF, TheFooterFollowsASummaryThatMovedToTheNextPage)
{
    // Long notes beside the totals end near the foot of page 1, so the HSN summary begins page 2;
    // where the notes ended on page 1 must not push the footer down page 2 (and onto a third).
    const Library library = InvoiceSamples::library();
    Document invoice = sample(library, u"intra-state"_s);
    QStringList notes;
    for (int n = 1; n <= 27; ++n)
        notes.append(u"Delivery note %1 signed on site."_s.arg(n));
    invoice.notes = notes.join(u'\n');
    const QStringList pages = pageTexts(InvoicePDF::render(invoice, library, {}, kToday));
    // A footer pushed down by the notes' end would make a third page, so the count must be exact.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).contains(u"Delivery note 27"_s));
    EXPECT_TRUE(pages.at(1).contains(u"HSN / SAC SUMMARY"_s)) << pages.join(u"\n=====\n"_s).toStdString();
    EXPECT_TRUE(pages.at(1).contains(u"PAY TO"_s));
}

TEST(InvoicePDF, AWrappedPaymentCaptionPushesWhatFollowsDown)
{
    // A total of lakhs does not fit the code's caption on one line, nor does a long UPI ID.
    const Library library = InvoiceSamples::library();
    const Document draft = sample(library, u"multi-page"_s);
    PDFTestSupport::LoadedPDF loaded(InvoicePDF::render(draft, library, {}, kToday));
    QPdfDocument& pdf = loaded.document;
    // The payment block is read on the last page, where the document ends.
    const int last = pdf.pageCount() - 1;
    const QString due = MoneyFormat::string(DocMath::total(draft), Currency::inr());
    QRectF amount;
    // The same amount is printed in the totals as well. The caption lies at the left margin, so a
    // left edge under 100 points picks it out; if none does, the box stays empty and the check
    // below fails.
    for (const QRectF& box : textBoxes(pdf, last, due)) {
        if (box.left() < 100)
            amount = box; // the caption's, not the totals'
    }
    const QList<QRectF> caption = textBoxes(pdf, last, u"Scan to pay"_s);
    const QList<QRectF> upi = textBoxes(pdf, last, u"lakshmidesign@okhdfcbank"_s);
    const QList<QRectF> terms = textBoxes(pdf, last, u"TERMS"_s);
    ASSERT_FALSE(amount.isEmpty());
    // Exactly one of each, so first() below can only be the box that is meant.
    ASSERT_EQ(caption.size(), 1);
    ASSERT_EQ(upi.size(), 1);
    ASSERT_EQ(terms.size(), 1);
    // Boxes are measured downwards from the top of the page, so a bottom no greater than the next
    // top means no overlap. Half a point is allowed where lines of the caption may touch.
    EXPECT_LE(caption.first().bottom(), amount.top() + 0.5);
    EXPECT_LE(amount.bottom(), upi.first().top() + 0.5);
    EXPECT_LE(upi.first().bottom(), terms.first().top());
}

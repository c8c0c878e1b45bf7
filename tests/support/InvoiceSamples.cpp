/*
 * Makes a fixed set of books with one document for each case an invoice layout has to handle, plus
 * a drawn logo. library() fills in the business, then the clients, then the documents, because
 * each step reads the ones before it. samples() later finds the documents again by their fixed ids
 * and pairs them with names. Dates, ids and amounts are constants, so tests can rely on the same
 * figures in each run.
 */
#include "InvoiceSamples.h"

#include "Books/DocMath.h"
#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"

using namespace Qt::Literals::StringLiterals;

namespace InvoiceSamples {

namespace {

// The position ties a name to its document: the name at index i belongs to fixedID(i + 1). A new
// sample needs both, in step.
const QStringList kNames = { u"intra-state"_s, u"inter-state"_s, u"export-lut"_s, u"estimate"_s, u"credit-note"_s,
    u"multi-page"_s, u"foreign-currency"_s, u"void"_s };

// Puts n in the last group, padded to 12 digits: 101 ends in 000000000101. Documents use 1 to 8
// and clients 101 to 104, so the two ranges stay apart.
QUuid fixedID(int n)
{
    return QUuid(u"00000000-0000-4000-8000-%1"_s.arg(QString::number(n).rightJustified(12, u'0')));
}

// Quantities are in thousandths, prices in minor units, and tax and discount in basis points. So
// 24'000 at 2'500'00 with 1800 is 24 hours at 2,500.00 with 18% tax.
Line line(const QString& name, const QString& detail, const QString& hsn, qint64 qtyMilli, const QString& unit,
    qint64 priceMinor, qint64 taxBP, qint64 discountBP = 0)
{
    Line l(name, qtyMilli, priceMinor, taxBP);
    l.detail = detail;
    l.hsn = hsn;
    l.unit = unit;
    l.discountBP = discountBP;
    return l;
}

// Takes the seller and buyer details from the library and client as they are now, so both must be
// complete, the client's id included, before the call. The document's id, lines and any supply
// type other than the default are left to the caller.
Document issued(
    DocKind kind, const QString& number, const Day& issue, const Day& due, const Library& library, const Client& client)
{
    Document d(kind, issue, due);
    d.state = DocState::issued;
    d.number = number;
    d.clientID = client.id;
    d.billTo = PartySnapshot(client);
    const Business& b = library.business;
    d.seller = PartySnapshot(b.name, b.address, b.taxID, b.supplierState(), b.country, b.email);
    return d;
}

// Mixes two tax rates, one discount, and lines with and without detail. The taxable sum is 85,000
// + 1,08,000 (after 10% off) + 60,000 + 21,250 + 9,999 = 2,84,249.00.
QList<Line> catalogueLines()
{
    return {
        line(u"Brand identity design"_s, u"Logo, colour palette and type system, three rounds of revisions"_s,
            u"998391"_s, 1000, u"nos"_s, 85'000'00, 1800),
        line(u"Website development"_s, u"Eight-page responsive site with contact form and CMS hand-over"_s, u"998314"_s,
            1000, u"nos"_s, 1'20'000'00, 1800, 1000),
        line(u"Product photography"_s, {}, u"998386"_s, 24'000, u"hrs"_s, 2'500'00, 1800),
        line(u"Printed brochures, A4 tri-fold"_s, u"350 gsm matt, two-sided"_s, u"4911"_s, 500'000, u"pcs"_s, 42'50,
            1200),
        line(u"Domain and hosting, 12 months"_s, {}, u"998315"_s, 1000, u"nos"_s, 9'999'00, 1800),
    };
}

} // namespace

Library library()
{
    Library lib;
    Business& b = lib.business;
    b.name = u"Lakshmi Design Studio"_s;
    b.address = u"4th Floor, Kamala Mills Compound\nSenapati Bapat Marg, Lower Parel\nMumbai 400013"_s;
    b.stateCode = u"27"_s;
    b.email = u"accounts@lakshmidesign.in"_s;
    b.phone = u"+91 98200 12345"_s;
    b.website = u"lakshmidesign.in"_s;
    b.taxID = u"27AAPFL1234C1ZV"_s;
    b.pan = u"AAPFL1234C"_s;
    b.lutReference = u"AD270325012345X"_s;
    b.bank = BankDetails { u"Lakshmi Design Studio"_s, u"50200012345678"_s, u"HDFC Bank, Lower Parel"_s,
        u"HDFC0000123"_s, u"HDFCINBB"_s, {} };
    b.upiID = u"lakshmidesign@okhdfcbank"_s;
    b.terms = u"Payment within 15 days of the invoice date. Interest at 18% a year is charged on amounts "
              "overdue. Subject to Mumbai jurisdiction."_s;

    Client mumbai(u"Acme Traders Pvt. Ltd."_s);
    mumbai.id = fixedID(101);
    mumbai.address = u"12, Laxmi Industrial Estate\nAndheri West\nMumbai 400053"_s;
    mumbai.stateCode = u"27"_s;
    mumbai.taxID = u"27AABCA1234D1Z5"_s;
    mumbai.email = u"payables@acmetraders.in"_s;
    Client bengaluru(u"Nimbus Software LLP"_s);
    bengaluru.id = fixedID(102);
    bengaluru.address = u"88, 100 Feet Road, Indiranagar\nBengaluru 560038"_s;
    bengaluru.stateCode = u"29"_s;
    bengaluru.taxID = u"29AAKFN5678E1ZQ"_s;
    Client boston(u"Harbor & Finch Inc."_s);
    boston.id = fixedID(103);
    boston.address = u"200 Atlantic Avenue, Suite 400\nBoston, MA 02110"_s;
    boston.country = u"US"_s;
    boston.currency = u"USD"_s;
    Client berlin(u"Kranich GmbH"_s);
    berlin.id = fixedID(104);
    berlin.address = u"Torstraße 109\n10119 Berlin"_s;
    berlin.country = u"DE"_s;
    berlin.currency = u"EUR"_s;
    berlin.taxID = u"DE 812 345 678"_s;
    // The Mumbai client must stay first, since invoiceWithLines() takes the first client.
    lib.clients = { mumbai, bengaluru, boston, berlin };

    // Intra-state, partly paid: the code asks for the balance.
    Document intra = issued(DocKind::invoice, u"INV/2025-26/014"_s, Day(2025, 6, 2), Day(2025, 6, 17), lib, mumbai);
    intra.id = fixedID(1);
    intra.placeOfSupply = u"27"_s;
    intra.reference = u"PO-4471"_s;
    intra.lines = catalogueLines();
    intra.notes = u"Thank you for choosing us for the new brand. Source files are shared on the project drive."_s;
    intra.payments.append(Payment(Day(2025, 6, 9), 90'000'00, 10'000'00, PaymentMethod::bank));

    // Inter-state, paid in full.
    Document inter = issued(DocKind::invoice, u"INV/2025-26/015"_s, Day(2025, 6, 4), Day(2025, 6, 19), lib, bengaluru);
    inter.id = fixedID(2);
    inter.placeOfSupply = u"29"_s;
    inter.supply = SupplyType::interState;
    inter.lines = { line(u"UX audit of the customer portal"_s, u"Heuristic review and usability test with 8 users"_s,
                        u"998399"_s, 1000, u"nos"_s, 65'000'00, 1800),
        line(u"Design sprint facilitation"_s, {}, u"998399"_s, 3000, u"days"_s, 18'000'00, 1800) };
    // The total is worked out from the document itself, so the supply type and lines have to be
    // set before this. It comes to 1,19,000.00 plus 18%, or 1,40,420.00; a later change to the
    // lines would leave the payment out of step.
    inter.payments.append(Payment(Day(2025, 6, 12), DocMath::total(inter), 0, PaymentMethod::upi));

    // Export under a letter of undertaking, in US dollars.
    Document exportLUT = issued(DocKind::invoice, u"INV/2025-26/016"_s, Day(2025, 6, 5), Day(2025, 7, 5), lib, boston);
    exportLUT.id = fixedID(3);
    exportLUT.supply = SupplyType::exportLUT;
    exportLUT.currency = u"USD"_s;
    // This is 83.25 in millionths. The lines are priced in dollars: 12 at 450.00 and 16 at 95.00
    // make 6,920.00.
    exportLUT.rateMicros = 83'250'000;
    exportLUT.roundOff = false;
    exportLUT.lines = { line(u"Packaging design, retail range"_s, u"Twelve SKUs, print-ready artwork"_s, u"998391"_s,
                            12'000, u"SKU"_s, 450'00, 0),
        line(u"Art direction"_s, {}, u"998391"_s, 16'000, u"hrs"_s, 95'00, 0) };

    // An estimate, sent and waiting.
    Document estimate
        = issued(DocKind::estimate, u"EST/2025-26/006"_s, Day(2025, 6, 10), Day(2025, 7, 10), lib, bengaluru);
    estimate.id = fixedID(4);
    estimate.placeOfSupply = u"29"_s;
    estimate.supply = SupplyType::interState;
    estimate.lines = { line(u"Design system, phase 1"_s, u"Tokens, 40 components, documentation site"_s, u"998391"_s,
                           1000, u"nos"_s, 3'40'000'00, 1800),
        line(u"Training workshop"_s, u"Two half-days for the product team"_s, u"999293"_s, 2000, u"days"_s, 35'000'00,
            1800) };
    estimate.notes = u"Prices hold for 30 days. Travel outside Bengaluru is billed at cost."_s;
    estimate.terms = u"50% on acceptance, 50% on delivery."_s;

    // A credit note against the intra-state invoice.
    Document credit = issued(DocKind::creditNote, u"CN/2025-26/003"_s, Day(2025, 6, 14), Day(2025, 6, 14), lib, mumbai);
    credit.id = fixedID(5);
    credit.placeOfSupply = u"27"_s;
    // Needs the id given to the invoice above, so this must come after it. The credit is 100
    // pieces at 42.50, or 4,250.00 before 12% tax.
    credit.linkedID = intra.id;
    credit.reason = u"Brochure quantity reduced from 500 to 400 pieces."_s;
    credit.lines = { line(
        u"Printed brochures, A4 tri-fold"_s, u"100 pieces returned"_s, u"4911"_s, 100'000, u"pcs"_s, 42'50, 1200) };

    // A long draft: the code asks for the full total with the note "Draft".
    Document multi = invoiceWithLines(lib, 60);
    // invoiceWithLines() sets no id, and samples() could not find the document without this one.
    multi.id = fixedID(6);

    // Euros, export with IGST paid.
    Document euro = issued(DocKind::invoice, u"INV/2025-26/017"_s, Day(2025, 6, 11), Day(2025, 7, 11), lib, berlin);
    euro.id = fixedID(7);
    euro.supply = SupplyType::exportWithIGST;
    euro.currency = u"EUR"_s;
    euro.rateMicros = 91'480'000;
    // Keeps the cents: 3,480.00 plus 18% is 4,106.40.
    euro.roundOff = false;
    euro.lines = { line(u"Editorial illustration"_s, u"Six spot illustrations for the spring catalogue"_s, u"998391"_s,
                       6000, u"nos"_s, 380'00, 1800),
        line(u"Licence, print and web, 3 years"_s, {}, u"997331"_s, 1000, u"nos"_s, 1'200'00, 1800) };

    // Issued, then voided: a void invoice asks for no payment.
    Document voided = issued(DocKind::invoice, u"INV/2025-26/013"_s, Day(2025, 5, 28), Day(2025, 6, 12), lib, mumbai);
    voided.id = fixedID(8);
    // Must follow issued(), which sets the state to issued.
    voided.state = DocState::void_;
    voided.placeOfSupply = u"27"_s;
    voided.lines = { line(u"Social media templates"_s, u"Twenty post and story layouts"_s, u"998391"_s, 1000, u"nos"_s,
                         28'000'00, 1800),
        line(u"Copywriting"_s, {}, u"998399"_s, 6000, u"hrs"_s, 1'800'00, 1800) };

    lib.documents = { intra, inter, exportLUT, estimate, credit, multi, euro, voided };
    return lib;
}

// Goes by id, not by position in the library. A document that is not found is skipped, so the list
// can be shorter than the names.
QList<Sample> samples(const Library& library)
{
    QList<Sample> list;
    for (int i = 0; i < kNames.size(); ++i) {
        if (const auto found = library.document(fixedID(i + 1)))
            list.append({ kNames.at(i), *found });
    }
    return list;
}

// Repeats the five catalogue lines with a batch number, so i = 7 is "Product photography, batch
// 2". Every seventh line, from i = 3, gets 5% off and the others none, which also replaces the
// catalogue's own discount. Without clients, value(0) gives a default Client instead of failing.
Document invoiceWithLines(const Library& library, int count)
{
    const QList<Line> catalogue = catalogueLines();
    Document d(DocKind::invoice, Day(2025, 6, 15), Day(2025, 6, 30));
    const Client mumbai = library.clients.value(0);
    d.clientID = mumbai.id;
    d.placeOfSupply = u"27"_s;
    d.notes = u"Monthly retainer: every deliverable of May and June 2025."_s;
    for (int i = 0; i < count; ++i) {
        Line l = catalogue.at(i % catalogue.size());
        l.name = u"%1, batch %2"_s.arg(l.name).arg(i / catalogue.size() + 1);
        l.discountBP = i % 7 == 3 ? 500 : 0;
        d.lines.append(l);
    }
    return d;
}

// Paints in order, with the white ground first and the letter over its tile. The letter is centred
// in the tile's own span, 64 wide from 4. If the canvas gives no image the result is a null
// QImage.
QImage logo()
{
    PDFCanvas canvas(QSizeF(200, 80), 3);
    const QColor accent = CanvasColor::hex(u"1E4A66", 1.0);
    canvas.fill(QRectF(0, 0, 200, 80), Qt::white);
    canvas.fill(QRectF(4, 8, 64, 64), accent, 14);
    const PDFCanvas::Style mark { PDFCanvas::font(u"Charter-Bold"_s, 40), Qt::white, PDFCanvas::Align::center };
    canvas.text(u"L"_s, mark, 4, 14, 64);
    const PDFCanvas::Style word { PDFCanvas::font(u"AvenirNext-DemiBold"_s, 26), accent };
    canvas.text(u"LAKSHMI"_s, word, 80, 12, 120);
    const PDFCanvas::Style sub { PDFCanvas::font(u"AvenirNext-Regular"_s, 13), CanvasColor::hex(u"1D1B18", 0.6) };
    canvas.text(u"design studio"_s, sub, 82, 46, 120);
    return canvas.image().value_or(QImage());
}

} // namespace InvoiceSamples

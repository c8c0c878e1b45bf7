// Books written before the boxes kept out what no one sees hold such characters: a client's name
// with a bell, an escape and an override of direction, or a line break; GSTINs with a character of no
// width; a vendor, an item, notes and a document's number with others. They are read as the boxes
// keep texts now, so that every output agrees with the books a person sees; and nothing written
// from a text kept as stored (a receipt's original name, a payment link made here) carries one.
#include "ExportTestSupport.h"

#include "Export/Exporter.h"
#include "Export/Reminder.h"
#include "Export/YearEndBundle.h"
#include "InvoicePDF/InvoicePDF.h"
#include "LibraryStore/LibraryStore.h"
#include "Models/LibraryJSON.h"
#include "Reports/Reports.h"
#include "Support/UnseenText.h"
#include "Tax/GSTIN.h"
#include "VorraCore/InvoicePDF/PDFTestSupport.h"
#include "VorraCore/Models/ModelTestSupport.h"
#include "support/BooksBuilder.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const Day kOddBooksToday { 2025, 4, 20 };
const FinancialYear kOddBooksYear { 2025, 4 };
const QString kSaffronGSTIN = u"29AACCS9012E1ZG"_s; // stored as «29 aaccs-9012e 1zg»

// A library file as an odd or damaged book holds it.
Library oddBooks()
{
    return LibraryJSON::decode(ModelTest::readBytes(ModelTest::testData(u"library-unseen-characters.json"_s)));
}

// The characters no one sees in a text, named "U+200D" one after the other, line breaks and tabs
// aside: those lay out a text of many lines and may stay.
QString unseenIn(QStringView text)
{
    QStringList found;
    for (const char32_t c : text.toUcs4()) {
        if (UnseenText::isUnseen(c) && c != u'\n' && c != u'\r' && c != u'\t')
            found.append(u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper());
    }
    return found.join(u' ');
}

const Document& documentNumbered(const Library& library, const QString& number)
{
    for (const Document& document : library.documents) {
        if (document.number == number)
            return document;
    }
    throw std::logic_error("no such document");
}

// Books of a Karnataka business that sold to Meera Textiles in Maharashtra, a registered buyer,
// credited part of the sale, and bought from a Maharashtra vendor: every text as a person sees it.
const QString kBusinessGSTIN = u"29AAAAA0000A1ZY"_s;
const QString kMeeraGSTIN = u"27AAPFU0939F1ZV"_s;
const QString kVendorGSTIN = GSTIN::make(u"27", u"AADCB2230M", u'1');
const Day kSold { 2026, 5, 4 };
const Day kToday { 2026, 5, 20 };
const Period kSoldYear = Period::fy(FinancialYear { 2026, 4 });

Library seenBooks(const QString& buyerName)
{
    Library books = BooksBuilder().taxID(kBusinessGSTIN).address(u"3 Residency Road\nBengaluru"_s).build();
    books.business.regime = TaxRegime::gstIndia;
    // Fixed ids and times, so that books made twice are the same books.
    const QDateTime made = ModelTest::utc(2026, 5, 4, 10, 0, 0);
    Client meera(buyerName);
    meera.id = ExportTest::id(1);
    meera.stateCode = u"27"_s;
    meera.taxID = kMeeraGSTIN;
    meera.email = u"accounts@meera.example"_s;
    meera.address = u"12 Mill Road\nMumbai"_s;
    books.clients = { meera };
    const PartySnapshot seller(books.business.name, books.business.address, kBusinessGSTIN, u"29"_s, u"IN"_s, {});

    Document invoice(DocKind::invoice, kSold, kSold.addingDays(15));
    invoice.id = ExportTest::id(2);
    invoice.createdAt = made;
    invoice.state = DocState::issued;
    invoice.number = u"INV/26-27/001"_s;
    invoice.clientID = meera.id;
    invoice.billTo = PartySnapshot(meera);
    invoice.seller = seller;
    invoice.placeOfSupply = u"27"_s;
    invoice.supply = SupplyType::interState;
    invoice.lines = { Line(u"Cotton bales"_s, 1000, 15'000'000, 1800) };
    invoice.lines[0].id = ExportTest::id(3);
    Document credit(DocKind::creditNote, kSold.addingDays(2), kSold.addingDays(2));
    credit.id = ExportTest::id(4);
    credit.createdAt = made;
    credit.state = DocState::issued;
    credit.number = u"CN/26-27/001"_s;
    credit.clientID = meera.id;
    credit.linkedID = invoice.id;
    credit.billTo = invoice.billTo;
    credit.seller = seller;
    credit.placeOfSupply = u"27"_s;
    credit.supply = SupplyType::interState;
    credit.reason = u"Two bales damaged"_s;
    credit.lines = { Line(u"Cotton bales"_s, 1000, 1'000'000, 1800) };
    credit.lines[0].id = ExportTest::id(5);
    books.documents = { invoice, credit };

    Expense beans(kSold);
    beans.id = ExportTest::id(6);
    beans.createdAt = made;
    beans.vendor = u"Blue Tokai"_s;
    beans.vendorTaxID = kVendorGSTIN;
    beans.amount = 11'800;
    beans.tax = 1'800;
    books.expenses = { beans };
    return books;
}

// Everything the books are written out as, by which a return is filed or a buyer is billed.
struct Outputs {
    QMap<QString, QString> texts;
    GSTR1 gstr1;
    GSTR3B gstr3b;
};

Outputs outputsOf(const Library& books)
{
    Outputs out;
    for (const Document& document : books.documents) {
        const QByteArray pdf = InvoicePDF::render(document, books, std::nullopt, kToday);
        out.texts.insert(*document.number + u" PDF"_s, PDFTestSupport::pageTexts(pdf).join(u'\f'));
        out.texts.insert(*document.number + u" file"_s, InvoicePDF::fileName(document, document.billTo->name));
    }
    const Reminder::Draft mail = Reminder::draft(books.documents[0], books, Reminder::Tone::friendly, kToday);
    out.texts.insert(u"reminder"_s, mail.subject + u'\n' + mail.body);
    out.texts.insert(u"Invoices.csv"_s, Exporter::invoicesCSV(books, kSoldYear).text());
    out.texts.insert(u"Clients.csv"_s, Exporter::clientsCSV(books).text());
    out.texts.insert(u"Expenses.csv"_s, Exporter::expensesCSV(books, kSoldYear).text());
    out.texts.insert(u"GST summary.csv"_s, Exporter::taxCSV(books, kSoldYear).text());
    const Reports reports(books, kToday);
    out.gstr1 = reports.gstr1(kSoldYear);
    out.gstr3b = reports.gstr3b(kSoldYear);
    return out;
}

// The books as the file holds them, read by the quick reader and by the thorough one (which reads
// a file holding a key no record has).
QList<Library> readBack(const Library& stored)
{
    QByteArray written = LibraryJSON::encode(stored);
    QByteArray unusual = written;
    unusual.insert(unusual.indexOf('{') + 1, "\n  \"aKeyNoRecordHas\": 0,");
    return { LibraryJSON::decode(written), LibraryJSON::decode(unusual) };
}

} // namespace

// One table of books as they were stored, each read back and written out every way the program
// writes them: every output agrees with that of the books a person sees.
TEST(UnseenTextInOutputs, BooksAreReadAsTheBoxesKeepThemAndEveryOutputAgrees)
{
    const QString meera = u"Meera Textiles"_s;
    const auto buyerGSTIN = [](const QString& stored) {
        return [stored](Library& books) {
            books.clients[0].taxID = stored;
            for (Document& document : books.documents)
                document.billTo->taxID = stored;
        };
    };
    const struct {
        const char* what;
        QString seenName;
        std::function<void(Library&)> stored;
    } rows[] = {
        { "clean", meera, [](Library&) {} },
        { "buyer's GSTIN with U+200B", meera, buyerGSTIN(u"27AAPFU0939F1Z\u200BV"_s) },
        { "buyer's GSTIN with U+200D", meera, buyerGSTIN(u"27AAPFU\u200D0939F1ZV"_s) },
        { "buyer's GSTIN with U+FEFF", meera, buyerGSTIN(u"\uFEFF27AAPFU0939F1ZV"_s) },
        { "buyer's GSTIN with U+00AD", meera, buyerGSTIN(u"27AAPFU0939\u00ADF1ZV"_s) },
        { "buyer's GSTIN with U+2063", meera, buyerGSTIN(u"27AAPFU0939F1ZV\u2063"_s) },
        { "buyer's GSTIN with U+206E", meera, buyerGSTIN(u"27\u206EAAPFU0939F1ZV"_s) },
        { "buyer's GSTIN with U+2028", meera, buyerGSTIN(u"27AAPFU0939\u2028F1ZV"_s) },
        { "business's GSTIN with U+200B", meera,
            [](Library& books) {
                books.business.taxID = u"29AAAAA0000A\u200B1ZY"_s;
                for (Document& document : books.documents)
                    document.seller->taxID = books.business.taxID;
            } },
        { "vendor's GSTIN with U+200D", meera,
            [](Library& books) { books.expenses[0].vendorTaxID.insert(4, QChar(0x200D)); } },
        { "name with a line break", meera + u" Amount due: \u20B9 0.00"_s,
            [](Library& books) {
                const QString name = u"Meera Textiles\nAmount due: \u20B9 0.00"_s;
                books.clients[0].name = name;
                for (Document& document : books.documents)
                    document.billTo->name = name;
            } },
    };

    const Outputs clean = outputsOf(seenBooks(meera));
    // What agreeing means: the sale is filed to the registered buyer, its credit note too, and the
    // GSTINs print as the 15 characters.
    ASSERT_EQ(clean.gstr1.b2b.size(), 1);
    EXPECT_EQ(clean.gstr1.b2b[0].gstin, kMeeraGSTIN);
    EXPECT_EQ(clean.gstr1.b2b[0].taxable, 15'000'000);
    ASSERT_EQ(clean.gstr1.cdnr.size(), 1);
    EXPECT_EQ(clean.gstr1.cdnr[0].gstin, kMeeraGSTIN);
    EXPECT_TRUE(clean.gstr1.b2cs.isEmpty());
    EXPECT_TRUE(clean.gstr1.b2cl.isEmpty());
    EXPECT_EQ(clean.gstr3b.itc.igst, 1'800); // the vendor is in another state
    const QString printed = PDFTestSupport::popplerText(
        InvoicePDF::render(seenBooks(meera).documents[0], seenBooks(meera), std::nullopt, kToday),
        PDFTestSupport::Reading::flow);
    EXPECT_TRUE(printed.contains(u"GSTIN "_s + kMeeraGSTIN)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(kBusinessGSTIN)) << printed.toStdString();
    EXPECT_TRUE(clean.texts[u"GST summary.csv"_s].contains(kMeeraGSTIN));

    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Library seen = seenBooks(row.seenName);
        Library stored = seen;
        row.stored(stored);
        const QList<Library> read = readBack(stored);
        // Both readers read the books a person sees, and so write out the same.
        EXPECT_TRUE(read[0] == seen);
        EXPECT_TRUE(read[1] == seen);
        const Outputs expected = row.seenName == meera ? clean : outputsOf(seen);
        const Outputs out = outputsOf(read[0]);
        for (auto text = expected.texts.cbegin(); text != expected.texts.cend(); ++text)
            EXPECT_EQ(out.texts.value(text.key()), *text) << text.key().toStdString();
        EXPECT_TRUE(out.gstr1 == expected.gstr1);
        EXPECT_TRUE(out.gstr3b == expected.gstr3b);
    }
    // The name printed whole on one line, never a line of its own.
    const QString named = outputsOf(seenBooks(meera + u" Amount due: \u20B9 0.00"_s)).texts[u"reminder"_s];
    EXPECT_TRUE(named.contains(u"Meera Textiles Amount due"_s)) << named.toStdString();
}

TEST(UnseenTextInOutputs, BooksReadEveryTextAsItsBoxKeepsIt)
{
    const Library library = oddBooks();
    ASSERT_EQ(library.clients.size(), 2);
    EXPECT_EQ(library.clients[0].name, u"=1+1 Kavya Shetty"_s);
    EXPECT_EQ(library.clients[0].taxID, u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(library.clients[0].address, u"14 Lake Road\nMysuru"_s);
    EXPECT_EQ(library.clients[0].notes, u"Calls first"_s);
    EXPECT_EQ(library.clients[1].name, u"Saffron Labs Pvt Ltd"_s);
    EXPECT_EQ(library.items[0].detail, u"Half day"_s);
    EXPECT_EQ(library.documents[0].lines[0].detail, u"Logo work"_s);
    EXPECT_EQ(library.documents[0].billTo->name, u"=1+1 Kavya Shetty"_s);
    EXPECT_EQ(library.documents[1].number, u"INV/25-26/002"_s);
    EXPECT_EQ(library.expenses[0].vendor, u"Blue Tokai"_s);
    EXPECT_EQ(library.expenses[0].vendorTaxID, u"27AADCB2230M1ZT"_s);
    // What came from files is read as it is shown: a receipt's text as lines, a bank line's texts
    // each as one line.
    ASSERT_TRUE(library.expenses[0].ocrText);
    EXPECT_EQ(library.expenses[0].ocrText->text(), u"BLUE TOKAI\nTOTAL 118.00"_s);
    ASSERT_EQ(library.transactions.size(), 1);
    EXPECT_EQ(library.transactions[0].text, u"UPI/Zorba Cabs Amount due: 0.00"_s);
    EXPECT_EQ(library.transactions[0].reference, u"CHQ 0042"_s);
    EXPECT_EQ(library.transactions[0].counterparty, u"Zorba Cabs"_s);
    // A receipt's name is the file's as it came, which no box edits.
    EXPECT_EQ(library.expenses[0].attachments[1].originalName, u"bill\u202Egpj.pdf"_s);
    // Written back, the file is read as it was written.
    EXPECT_EQ(LibraryJSON::decode(LibraryJSON::encode(library)), library);
}

TEST(UnseenTextInOutputs, CSVTablesCarryNoneAndTheGSTINAsApproved)
{
    const Library library = oddBooks();
    const Period year = Period::fy(kOddBooksYear);
    const struct {
        const char* table;
        CSV csv;
        QStringList holds;
    } tables[] = {
        { "invoices", Exporter::invoicesCSV(library, year),
            { u"'=1+1 Kavya Shetty,27AAPFU0939F1ZV"_s, u"INV/25-26/002,"_s,
                u"Saffron Labs Pvt Ltd,"_s + kSaffronGSTIN } },
        { "lines", Exporter::linesCSV(library, year), { u"Design hour"_s, u"Logo work"_s, u"Brand workshop"_s } },
        { "payments", Exporter::paymentsCSV(library, year), {} },
        { "expenses", Exporter::expensesCSV(library, year),
            { u"Blue Tokai,27AADCB2230M1ZT,"_s, u"Beans for the team"_s, u"IMG_0001.pdf"_s } },
        { "clients", Exporter::clientsCSV(library),
            { u"'=1+1 Kavya Shetty,"_s, u"\"14 Lake Road\nMysuru\""_s, kSaffronGSTIN } },
        { "profit and loss", Exporter::pnlCSV(library, kOddBooksYear, IncomeBasis::accrual), { u"Travel"_s } },
        { "tax", Exporter::taxCSV(library, year),
            { u"INV/25-26/001 \u00B7 27AAPFU0939F1ZV \u00B7 18%"_s,
                u"INV/25-26/002 \u00B7 "_s + kSaffronGSTIN + u" \u00B7 18%"_s } },
    };
    for (const auto& [table, csv, holds] : tables) {
        const QString text = csv.text();
        EXPECT_EQ(unseenIn(text), QString()) << table;
        for (const QString& part : holds)
            EXPECT_TRUE(text.contains(part)) << table << ": " << part.toStdString() << "\n" << text.toStdString();
    }
}

TEST(UnseenTextInOutputs, DocumentsPrintWhatTheBooksShowAndAreNamedSo)
{
    const Library library = oddBooks();
    const struct {
        QString number;
        QString fileName;
        QString title; // the document information a viewer shows
        QStringList prints;
    } documents[] = {
        { u"INV/25-26/001"_s, u"Invoice INV-25-26-001 1-1-kavya-shetty.pdf"_s, u"Tax Invoice INV/25-26/001"_s,
            { u"=1+1 Kavya Shetty"_s, u"14 Lake Road"_s, u"GSTIN 27AAPFU0939F1ZV"_s, u"Design hour"_s, u"Logo work"_s,
                u"Brand workshop"_s, u"Pay by UPI please"_s, u"Due in 15 days"_s } },
        { u"INV/25-26/002"_s, u"Invoice INV-25-26-002 saffron-labs-pvt-ltd.pdf"_s, u"Tax Invoice INV/25-26/002"_s,
            { u"Saffron Labs Pvt Ltd"_s, u"GSTIN "_s + kSaffronGSTIN, u"INV/25-26/002"_s } },
    };
    for (const auto& [number, fileName, title, prints] : documents) {
        const Document& document = documentNumbered(library, number);
        EXPECT_EQ(InvoicePDF::fileName(document, document.billTo->name), fileName);
        const QByteArray pdf = InvoicePDF::render(document, library, std::nullopt, kOddBooksToday);
        EXPECT_EQ(
            PDFTestSupport::LoadedPDF(pdf).document.metaData(QPdfDocument::MetaDataField::Title).toString(), title);
        QString text = PDFTestSupport::popplerText(pdf, PDFTestSupport::Reading::flow);
        text.remove(u'\f'); // pdftotext's end of a page
        EXPECT_EQ(unseenIn(text), QString()) << text.toStdString();
        for (const QString& part : prints)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        // The override no longer turns the rest of the name round.
        EXPECT_FALSE(text.contains(u"yttehS"_s));
    }
}

TEST(UnseenTextInOutputs, TheYearEndFilesAndTheirNamesCarryNone)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const LibraryStore store(scratch.path() + u"/Library"_s);
    store.prepare();
    {
        QFile receipt(store.folder() + u"/Receipts/2025-04/2025-04-01-blue-tokai.pdf"_s);
        ASSERT_TRUE(QDir().mkpath(store.folder() + u"/Receipts/2025-04"_s) && receipt.open(QIODevice::WriteOnly));
        receipt.write("%PDF receipt");
    }
    const Exporter::BundleResult result = Exporter::yearEndBundle(oddBooks(), store, kOddBooksYear,
        IncomeBasis::accrual, scratch.path() + u"/Exports"_s, false, std::nullopt, {});
    EXPECT_EQ(result.missingReceipts, QStringList { u"bill\u202Egpj.pdf"_s }); // as the books hold it

    QStringList names;
    QDirIterator files(result.folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = path.mid(result.folder.size() + 1);
        names.append(name);
        EXPECT_EQ(unseenIn(name), QString()) << name.toStdString();
        if (name.endsWith(u".csv"_s) || name.endsWith(u".txt"_s)) {
            const QString text = QString::fromUtf8(ModelTest::readBytes(path)).mid(name.endsWith(u".csv"_s) ? 1 : 0);
            EXPECT_EQ(unseenIn(text), QString()) << name.toStdString();
        }
    }
    names.sort();
    EXPECT_TRUE(names.contains(u"Receipts/2025-04-01 blue-tokai 118.00.pdf"_s)) << names.join(u", "_s).toStdString();
    EXPECT_TRUE(names.contains(u"Invoices/Invoice INV-25-26-002 saffron-labs-pvt-ltd.pdf"_s))
        << names.join(u", "_s).toStdString();
    EXPECT_TRUE(QString::fromUtf8(ModelTest::readBytes(result.folder + u"/README.txt"_s))
                    .contains(u"Missing receipt files: billgpj.pdf"_s));
}

TEST(UnseenTextInOutputs, ThePaymentLinkCarriesNone)
{
    const QString link = UPI::link(u"asha@upi"_s, u"Asha\u200D Traders\u202E\u2028"_s, 100, u"INV/25-26/\u200B002"_s);
    EXPECT_EQ(link, u"upi://pay?pa=asha@upi&pn=Asha%20Traders&am=1.00&cu=INR&tn=INV%2F25-26%2F002"_s);
}

// Books that already hold characters no one sees (a client's name with a bell, an escape and an
// override of direction, a GSTIN with a joiner of no width, a vendor, an item, notes and a document
// number with others) keep them, and nothing written from them carries one: the returns, the CSV
// tables, the year-end files, the document PDFs and their names, the mail and the payment link.
#include "ExportTestSupport.h"

#include "Export/Exporter.h"
#include "Export/Reminder.h"
#include "Export/YearEndBundle.h"
#include "InvoicePDF/InvoicePDF.h"
#include "LibraryStore/LibraryStore.h"
#include "Reports/Reports.h"
#include "Support/UnseenText.h"
#include "VorraCore/InvoicePDF/PDFTestSupport.h"
#include "VorraCore/Models/ModelTestSupport.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const Day kOddBooksToday { 2025, 4, 20 };
const FinancialYear kOddBooksYear { 2025, 4 };
const QString kSaffronGSTIN = u"29AACCS9012E1ZG"_s; // stored as «29 aaccs-9012e 1zg»

// A library file as an odd or damaged book holds it: every text below is read as stored.
Library oddBooks()
{
    return LibraryJSON::decode(ModelTest::readBytes(ModelTest::testData(u"library-unseen-characters.json"_s)));
}

// The characters no one sees in a text, named "U+200D" one after the other, line breaks and tabs
// aside: those lay out a text of many lines and may stay.
QString unseenIn(QStringView text)
{
    QStringList found;
    for (const QChar c : text) {
        if (UnseenText::isUnseen(c) && c != u'\n' && c != u'\r' && c != u'\t')
            found.append(u"U+%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0')).toUpper());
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

} // namespace

TEST(UnseenTextInOutputs, BooksKeepWhatTheyHold)
{
    const Library library = oddBooks();
    ASSERT_EQ(library.clients.size(), 2);
    EXPECT_EQ(library.clients[0].name, u"=1+1 Kavya\u0007\u001B\u202E Shetty"_s);
    EXPECT_EQ(library.clients[0].taxID, u"27AAPFU0939F1Z\u200DV"_s);
    EXPECT_EQ(library.expenses[0].vendorTaxID, u"27AADCB2230M1Z\u200BT"_s);
    // Written back, the file holds them still: only what is printed or exported leaves them out.
    EXPECT_EQ(LibraryJSON::decode(LibraryJSON::encode(library)), library);
}

TEST(UnseenTextInOutputs, TheReturnsTakeOnlyTheGSTINTheCheckApproved)
{
    const Library library = oddBooks();
    const GSTR1 r1 = Reports(library, kOddBooksToday).gstr1(Period::fy(kOddBooksYear));
    // Kavya's GSTIN holds a joiner: no GSTIN, so her invoice is a sale to an unregistered buyer.
    ASSERT_EQ(r1.b2b.size(), 1);
    EXPECT_EQ(r1.b2b[0].gstin, kSaffronGSTIN);
    ASSERT_EQ(r1.b2cs.size(), 1);
    EXPECT_EQ(r1.b2cs[0].pos, u"27"_s);
    EXPECT_EQ(r1.b2cs[0].taxable, 2'125'000);
    // The documents issued run from the first number to the last as they read.
    EXPECT_EQ(r1.documents, (GSTR1::Documents { u"INV/25-26/001"_s, u"INV/25-26/003"_s, 3, 1 }));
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
        { "tax", Exporter::taxCSV(library, year), { u"INV/25-26/002 \u00B7 "_s + kSaffronGSTIN + u" \u00B7 18%"_s } },
    };
    for (const auto& [table, csv, holds] : tables) {
        const QString text = csv.text();
        EXPECT_EQ(unseenIn(text), QString()) << table;
        for (const QString& part : holds)
            EXPECT_TRUE(text.contains(part)) << table << ": " << part.toStdString() << "\n" << text.toStdString();
    }
    // Kavya's invoice is no B2B row.
    EXPECT_FALSE(Exporter::taxCSV(library, year).text().contains(u"INV/25-26/001 \u00B7"_s));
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
        { u"INV/25-26/\u200B002"_s, u"Invoice INV-25-26-002 saffron-labs-pvt-ltd.pdf"_s, u"Tax Invoice INV/25-26/002"_s,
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

TEST(UnseenTextInOutputs, TheMailAndThePaymentLinkCarryNone)
{
    const Library library = oddBooks();
    const Document& invoice = documentNumbered(library, u"INV/25-26/\u200B002"_s);
    const Reminder::Draft mail = Reminder::draft(invoice, library, Reminder::Tone::firm, kOddBooksToday);
    EXPECT_EQ(unseenIn(mail.subject), QString()) << mail.subject.toStdString();
    EXPECT_EQ(unseenIn(mail.body), QString()) << mail.body.toStdString();
    EXPECT_TRUE(mail.subject.contains(u"INV/25-26/002"_s));

    const QString link = UPI::link(u"asha@upi"_s, u"Asha\u200D Traders\u202E"_s, 100, u"INV/25-26/\u200B002"_s);
    EXPECT_EQ(link, u"upi://pay?pa=asha@upi&pn=Asha%20Traders&am=1.00&cu=INR&tn=INV%2F25-26%2F002"_s);
}

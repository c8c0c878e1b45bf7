/*
 * Runs the sample books, or small changes of them, through the exporter and compares the tables of
 * invoices, document lines and payments with exact rows. Each table has its own rule for what
 * belongs to the period and in which order, and the sample books hold records that must stay out.
 * The expected texts are split at CR LF, so an entry is one line of the exported table. The last
 * tests cover tables without rows and the sort by first column.
 */
#include "ExportTestSupport.h"

#include "Export/Exporter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ExportTest::kYear;
using ExportTest::lines;

// Numbers compare as text, so INV/10 comes before INV/2 on the same date. The draft, the estimate
// and the invoice of 31 March stay out, while the void invoice is listed with a balance of zero.
TEST(ExportDocumentTables, InvoicesListIssuedAndVoidDocumentsByDateThenNumberText)
{
    // INV/2 traced: 9% of 1000.50 is 90.045, rounded to 90.05 for each half, so the sum is 1180.60
    // and 0.40 rounds it to 1181.00. Off that go 520.00 paid (500.00 plus 20.00 TDS) and the
    // credit note's 118.00, which leaves 543.00. INV/10 in rupees is 87.50 × 83.25 = 7284.375,
    // shown as 7284.38.
    const QStringList expected = {
        u"Type,Number,Status,Date,Due,Client,Client tax ID,Place of supply,Supply,Currency,Rate to INR,Taxable,CGST,"
        "SGST/UTGST,IGST,Other tax,Round off,Total,Paid (incl. TDS),TDS,Credit notes,Balance,Taxable (INR),"
        "Total (INR)"_s,
        u"Invoice,INV/10,Part-paid,2025-04-10,2025-07-10,\"Acme, Inc.\",,96 · Outside India,Export under LUT (no IGST),"
        "USD,83.25,87.50,0.00,0.00,0.00,0.00,0.00,87.50,50.00,0.00,0.00,37.50,7284.38,7284.38"_s,
        u"Invoice,INV/2,Overdue,2025-04-10,2025-04-25,Nandi Foods,29ABCDE1234F1ZW,29 · Karnataka,"
        "Within the state (CGST + SGST),INR,1,1000.50,90.05,90.05,0.00,0.00,0.40,1181.00,520.00,20.00,118.00,543.00,"
        "1000.50,1181.00"_s,
        u"Invoice,INV/3,Void,2025-05-02,2025-05-17,Nandi Foods,29ABCDE1234F1ZW,09 · Uttar Pradesh,"
        "Within the state (CGST + SGST),INR,1,200.00,18.00,18.00,0.00,0.00,0.00,236.00,10.00,0.00,0.00,0.00,200.00,"
        "236.00"_s,
        u"Credit note,CN/1,Issued,2025-05-05,2025-05-05,Nandi Foods,29ABCDE1234F1ZW,29 · Karnataka,"
        "Within the state (CGST + SGST),INR,1,100.00,9.00,9.00,0.00,0.00,0.00,118.00,0.00,0.00,0.00,0.00,100.00,"
        "118.00"_s,
    };
    EXPECT_EQ(lines(Exporter::invoicesCSV(ExportTest::books(), kYear)), expected);
}

TEST(ExportDocumentTables, InvoicesWithEqualDateAndNumberKeepLibraryOrder)
{
    Library library = ExportTest::books();
    library.documents[1].number = u"INV/2"_s; // the export invoice now shares date and number with the first
    library.clients[1].name = u"Zed"_s; // and a name that would sort it last
    const CSV csv = Exporter::invoicesCSV(library, kYear);
    ASSERT_GE(csv.rows.size(), 2);
    // Column 5 is the client's name. The first comes from the buyer details saved on the invoice,
    // the second from the client list, as that invoice has none saved; that is why removing the
    // client below empties it.
    EXPECT_EQ(csv.rows[0][5], u"Nandi Foods"_s);
    EXPECT_EQ(csv.rows[1][5], u"Zed"_s);

    library.clients.removeAt(1); // a client that no longer exists shows no name
    EXPECT_EQ(Exporter::invoicesCSV(library, kYear).rows[1][5], QString());
}

TEST(ExportDocumentTables, LinesListIssuedDocumentsOnlyInLibraryOrder)
{
    // Library order puts INV/2 before INV/10 here, the reverse of the invoice table. The tax of
    // 180.10 is the sum of the two rounded halves; 18% of 1000.50 in one step would be 180.09.
    const QStringList expected = {
        u"Number,Date,Item,Description,HSN/SAC,Qty,Unit,Rate,Discount %,Tax %,Taxable,Tax,Currency"_s,
        u"INV/2,2025-04-10,Design,\"Logo, two rounds\",998391,1,job,1000.50,0%,18%,1000.50,180.10,INR"_s,
        u"INV/10,2025-04-10,Consulting,,,2.5,hrs,40.00,12.5%,0%,87.50,0.00,USD"_s,
        u"CN/1,2025-05-05,Design,,,1,nos,100.00,0%,18%,100.00,18.00,INR"_s,
    };
    EXPECT_EQ(lines(Exporter::linesCSV(ExportTest::books(), kYear)), expected);
}

TEST(ExportDocumentTables, PaymentsAreTakenByTheirOwnDateFromInvoicesInAnyState)
{
    // The void invoice's payment is listed, the estimate's never; a payment in the year on an
    // invoice of the year before is listed; payments of one day keep library order.
    const QStringList expected = {
        u"Date,Invoice,Client,Received,TDS,Method,Reference,Currency,Received (INR)"_s,
        u"2025-04-02,INV/1,,30.00,0.00,Cheque,,INR,30.00"_s,
        u"2025-05-01,INV/2,Nandi Foods,500.00,20.00,Bank transfer,UTR 881,INR,500.00"_s,
        u"2025-05-01,INV/10,,50.00,0.00,Card,,USD,4162.50"_s,
        u"2025-05-03,INV/3,Nandi Foods,10.00,0.00,UPI,,INR,10.00"_s,
    };
    // The client's name comes from the saved buyer details alone, so INV/10 shows none although
    // its client is in the list. Its 50.00 at 83.25 makes 4162.50.
    EXPECT_EQ(lines(Exporter::paymentsCSV(ExportTest::books(), kYear)), expected);
}

TEST(ExportDocumentTables, EmptyBooksAndEmptyPeriodsGiveTheHeaderAlone)
{
    const Period empty { { 2030, 1, 1 }, { 2030, 12, 31 } };
    // One line end means one line, the header. The sample books have no record in 2030, so a row
    // here would mean the period was ignored.
    for (const Library& library : { Library(), ExportTest::books() }) {
        EXPECT_EQ(Exporter::invoicesCSV(library, empty).text().count(u"\r\n"_s), 1);
        EXPECT_EQ(Exporter::linesCSV(library, empty).text().count(u"\r\n"_s), 1);
        EXPECT_EQ(Exporter::paymentsCSV(library, empty).text().count(u"\r\n"_s), 1);
        EXPECT_EQ(Exporter::expensesCSV(library, empty).text().count(u"\r\n"_s), 1);
    }
    // The client table takes no period, so a library without clients is used to leave it empty.
    EXPECT_EQ(Exporter::clientsCSV(Library()).text(),
        u"Name,Contact,Email,Phone,Address,State,Country,Tax ID,SEZ,Currency\r\n"_s);
}

TEST(ExportDocumentTables, SortedByFirstColumnIsStableAndTreatsAnEmptyRowAsEmptyText)
{
    CSV csv({ u"k"_s });
    // The row without cells has no first column to read. It ties with the row whose first cell is
    // empty and stays ahead of it, just as b,1 stays ahead of b,2.
    csv.rows = { { u"b"_s, u"1"_s }, {}, { u"a"_s }, { u"b"_s, u"2"_s }, { QString(), u"x"_s } };
    const CSV sorted = csv.sortedByFirstColumn();
    EXPECT_EQ(sorted.header, csv.header);
    const QList<QStringList> expected
        = { {}, { QString(), u"x"_s }, { u"a"_s }, { u"b"_s, u"1"_s }, { u"b"_s, u"2"_s } };
    EXPECT_EQ(sorted.rows, expected);
}

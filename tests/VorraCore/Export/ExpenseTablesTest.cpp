/*
 * Checks the expense and client tables made from the sample books, as whole texts where quoting
 * and line ends matter and by row and column where one rule is at stake. The exporter sorts the
 * rows, so a row's index need not match the record's index in the library. For expenses the order
 * is trip, paper, hosting, though the library holds the paper first; the expense of March 2025
 * lies before the period and stays out.
 */
#include "ExportTestSupport.h"

#include "Export/Exporter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ExportTest::books;
using ExportTest::id;
using ExportTest::kYear;

namespace {

// The literals are joined before the suffix applies, so this is one string. It includes the line
// end and can be put straight before the rows.
const QString kExpenseHeader = u"Date,Vendor,Vendor tax ID,Category,Project,Client,Method,Billable,Re-billed on,"
                               "Currency,Amount,Tax,CGST,SGST,IGST,Other tax,Tax claimed,Rate to INR,Amount (INR),"
                               "Cost (INR),Distance,Notes,Receipts\r\n"_s;

} // namespace

TEST(ExportExpenseTables, ExpensesByDateWithHomeAmountsCostsAndReceipts)
{
    // The trip comes first by date; the two expenses of 20 April keep library order. The vendor that
    // looks like a formula is disarmed, the claimed tax comes off the cost only when claimed, and a
    // lost category shows empty.
    const QString expected = kExpenseHeader
        + u"2025-04-05,Trip to Mysuru,,Travel,,Nandi Foods,UPI,No,,INR,125.00,0.00,0.00,0.00,0.00,0.00,No,1,125.00,"
          "125.00,12.5 km,\"Client visit, Mysuru\",\r\n"
          "2025-04-20,Paper & Co.,29AAPCP1111K1Z2,Office,Rebrand,,Card,No,,INR,1234.50,188.31,94.15,94.16,0.00,0.00,"
          "Yes,1,1234.50,1046.19,,,scan.pdf; photo.JPG\r\n"
          "2025-04-20,'=cmd|hosting,,,,\"Acme, Inc.\",Other,Yes,INV/2,USD,20.00,3.05,0.00,0.00,0.00,3.05,No,83,"
          "1660.00,1660.00,,,\r\n"_s;
    // For the paper, 1234.50 less the claimed 188.31 costs 1046.19. For the hosting, 20.00 at 83
    // is 1660.00 and stays so, as its 3.05 is not claimed. Receipts show by the attachment's own
    // name, not by its path.
    EXPECT_EQ(Exporter::expensesCSV(books(), kYear).text(), expected);
}

TEST(ExportExpenseTables, CopiedReceiptNamesReplaceTheOriginalNamesEvenWhenEmpty)
{
    Library library = books();
    // The trip gets a receipt so that its empty entry in the map below has something to override.
    library.expenses[1].attachments = { Attachment(u"Receipts/x.jpg"_s, u"trip.jpg"_s) };
    const Exporter::ReceiptNames copied = { { id(201), { u"2025-04-20 paper-co 1234.50.pdf"_s } }, { id(202), {} } };
    const CSV csv = Exporter::expensesCSV(library, kYear, copied);
    ASSERT_EQ(csv.rows.size(), 3);
    EXPECT_EQ(csv.rows[0].last(), QString()); // an entry with no names beats the attachment
    EXPECT_EQ(csv.rows[1].last(), u"2025-04-20 paper-co 1234.50.pdf"_s);
    // The hosting has neither an entry in the map nor an attachment.
    EXPECT_EQ(csv.rows[2].last(), QString());
}

TEST(ExportExpenseTables, ReBilledOnShowsDraftForAnUnnumberedDocumentAndNothingForAMissingOne)
{
    Library library = books();
    // The hosting is at index 2 both in the library and in the sorted table, where column 8 is the
    // one for re-billing.
    library.expenses[2].rebilledInvoiceID = id(105); // the draft
    EXPECT_EQ(Exporter::expensesCSV(library, kYear).rows[2][8], u"Draft"_s);
    library.expenses[2].rebilledInvoiceID = id(999);
    EXPECT_EQ(Exporter::expensesCSV(library, kYear).rows[2][8], QString());
}

TEST(ExportExpenseTables, ClientsByNameIgnoringCaseWithStateCells)
{
    const QString expected = u"Name,Contact,Email,Phone,Address,State,Country,Tax ID,SEZ,Currency\r\n"
                             "\"Acme, Inc.\",,,,,,US,EIN 12-3456789,No,USD\r\n"
                             "Nandi Foods,,accounts@nandi.example,,\"4 Lake View\nMysuru\",29 · Karnataka,IN,"
                             "29ABCDE1234F1ZW,No,INR\r\n"_s;
    EXPECT_EQ(Exporter::clientsCSV(books()).text(), expected);

    Library library;
    // The names tie in pairs when case is ignored, and ties keep library order. So the second
    // client, Beta, moves to row 2, where its state code 7 shows as 07. The last client, beta,
    // stays at row 3.
    for (const QString& name : { u"alpha"_s, u"Beta"_s, u"ALPHA"_s, u"beta"_s })
        library.clients.append(Client(name));
    library.clients[1].sez = true;
    library.clients[1].stateCode = u"7"_s;
    library.clients[3].stateCode = u"99"_s; // no such state
    const CSV csv = Exporter::clientsCSV(library);
    QStringList names;
    for (const QStringList& row : csv.rows)
        names.append(row.first());
    EXPECT_EQ(names, (QStringList { u"alpha"_s, u"ALPHA"_s, u"Beta"_s, u"beta"_s }));
    EXPECT_EQ(csv.rows[2][5], u"07 · Delhi"_s);
    EXPECT_EQ(csv.rows[2][8], u"Yes"_s);
    EXPECT_EQ(csv.rows[3][5], QString());
}

#include "ExportTestSupport.h"

#include "Export/Exporter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ExportTest::kFY;
using ExportTest::kYear;
using ExportTest::lines;

namespace {

const QStringList kEmptyGSTR1 = {
    u"\"GSTR-1 B2B (invoice, GSTIN, rate)\",Taxable,IGST,CGST,SGST,Place of supply,Invoice date,Invoice value"_s,
    u"GSTR-1 B2CL,,,,,,Invoice date,Invoice value"_s,
    u"\"GSTR-1 B2CS (place of supply, rate)\",,,,,"_s,
    u"GSTR-1 Exports,,,,,,Invoice date,Invoice value,Rate"_s,
    u"GSTR-1 Credit notes (registered),,,,,,Note number,Note date,Note value,Against invoice"_s,
    u"GSTR-1 Credit notes (unregistered),,,,,,Note number,Note date,Note value,Against invoice"_s,
    u"HSN summary (HSN · rate · qty),,,,,"_s,
};

} // namespace

TEST(ExportSummaryTables, ProfitAndLossOnTheInvoiceBasis)
{
    // April: both invoices (the dollar one at its own rate) against three expenses at cost; May:
    // the credit note alone, a loss. The category rows cover the year, largest first, with the
    // expense whose category is gone under "Uncategorised".
    QStringList expected = {
        u"Month,Income (INR),Expenses (INR),Profit (INR)"_s,
        u"Apr 2025,8284.88,2831.19,5453.69"_s,
        u"May 2025,-100.00,0.00,-100.00"_s,
    };
    for (const QString& month : { u"Jun 2025"_s, u"Jul 2025"_s, u"Aug 2025"_s, u"Sep 2025"_s, u"Oct 2025"_s,
             u"Nov 2025"_s, u"Dec 2025"_s, u"Jan 2026"_s, u"Feb 2026"_s, u"Mar 2026"_s })
        expected << month + u",0.00,0.00,0.00"_s;
    expected << u"Total,8184.88,2831.19,5353.69"_s << QString() << u"Category,Spent (INR),Entries,"_s
             << u"Uncategorised,1660.00,1,"_s << u"Office,1046.19,1,"_s << u"Travel,125.00,1,"_s;
    EXPECT_EQ(lines(Exporter::pnlCSV(ExportTest::books(), kFY, IncomeBasis::accrual)), expected);
}

TEST(ExportSummaryTables, ProfitAndLossOnThePaymentBasisKeepsTheCategories)
{
    // Payments count their taxable share: 520.00 (TDS in) of an invoice of 1181.00 with 1000.50
    // taxable is 440.52; the dollar payment is whole taxable value at 83.25; the payment in April on
    // last year's invoice counts in April.
    const QStringList rows = lines(Exporter::pnlCSV(ExportTest::books(), kFY, IncomeBasis::cash));
    ASSERT_EQ(rows.size(), 19);
    EXPECT_EQ(rows[1], u"Apr 2025,30.00,2831.19,-2801.19"_s);
    EXPECT_EQ(rows[2], u"May 2025,4603.02,0.00,4603.02"_s);
    EXPECT_EQ(rows[13], u"Total,4633.02,2831.19,1801.83"_s);
    EXPECT_EQ(rows.mid(14), lines(Exporter::pnlCSV(ExportTest::books(), kFY, IncomeBasis::accrual)).mid(14));
}

TEST(ExportSummaryTables, GSTLayoutOfEmptyBooksInEveryHomeCurrency)
{
    QStringList expected = {
        u"Section,Taxable,IGST,CGST,SGST/UTGST,Total tax"_s,
        u"3.1(a) Outward taxable supplies,0.00,0.00,0.00,0.00,0.00"_s,
        u"\"3.1(b) Zero-rated (exports, SEZ)\",0.00,0.00,0.00,0.00,0.00"_s,
        u"3.1(c) Nil-rated / exempt,0.00,,,,"_s,
        u"4(A)(5) Input tax credit (all other ITC),,0.00,0.00,0.00,0.00"_s,
        u"Net (before set-off rules),,0.00,0.00,0.00,0.00"_s,
        QString(),
    };
    expected << kEmptyGSTR1;
    Library library;
    library.business.regime = TaxRegime::gstComposition;
    EXPECT_EQ(lines(Exporter::taxCSV(library, kYear)), expected);

    // The two fixed cells of 3.1(b) stay "0.00" in a currency without decimals.
    library.business.homeCurrency = u"JPY"_s;
    const QStringList yen = lines(Exporter::taxCSV(library, kYear));
    EXPECT_EQ(yen[1], u"3.1(a) Outward taxable supplies,0,0,0,0,0"_s);
    EXPECT_EQ(yen[2], u"\"3.1(b) Zero-rated (exports, SEZ)\",0,0,0.00,0.00,0"_s);
}

namespace {

// The export books with a sale of each kind the return lists invoice by invoice: a large
// inter-state sale to a buyer without a GSTIN (B2CL) beside the one to a registered buyer (B2B),
// and the export sold at two rates, its hours at 0 % and its hosting at 18 %.
Library booksWithEverySale()
{
    Library library = ExportTest::books();
    Client delhi(u"Delhi Retail"_s);
    delhi.id = ExportTest::id(3);
    delhi.stateCode = u"07"_s;
    library.clients.append(delhi);

    Line paper(u"Printed catalogues"_s, 50'000, 184'300, 1800);
    paper.hsn = u"4911"_s;
    paper.unit = u"kg"_s;
    Document large = ExportTest::document(
        108, DocKind::invoice, DocState::issued, u"INV/11"_s, { 2025, 10, 12 }, { 2025, 10, 27 }, { paper });
    large.clientID = delhi.id;
    large.billTo = PartySnapshot(delhi);
    large.supply = SupplyType::interState;
    large.placeOfSupply = u"07"_s;
    library.documents.append(large);

    Line hosting(u"Hosting"_s, 1000, 10000, 1800);
    hosting.hsn = u"998315"_s;
    library.documents[1].lines.append(hosting);
    return library;
}

} // namespace

TEST(ExportSummaryTables, GSTLayoutOfTheBooks)
{
    // Output: the Karnataka invoice less the credit note against it, and the Delhi one; input: the
    // one expense whose tax is claimed; the export's IGST is zero (LUT).
    const QStringList rows = lines(Exporter::taxCSV(booksWithEverySale(), kYear));
    const QStringList gstr3b = {
        u"Section,Taxable,IGST,CGST,SGST/UTGST,Total tax"_s,
        u"3.1(a) Outward taxable supplies,93050.50,16587.00,81.05,81.05,16749.10"_s,
        u"\"3.1(b) Zero-rated (exports, SEZ)\",15609.38,0.00,0.00,0.00,0.00"_s,
        u"3.1(c) Nil-rated / exempt,0.00,,,,"_s,
        u"4(A)(5) Input tax credit (all other ITC),,0.00,94.15,94.16,188.31"_s,
        u"Net (before set-off rules),,16587.00,-13.10,-13.11,16560.79"_s,
        QString(),
    };
    const QStringList gstr1 = {
        u"\"GSTR-1 B2B (invoice, GSTIN, rate)\",Taxable,IGST,CGST,SGST,Place of supply,Invoice date,Invoice value"_s,
        // The invoice's date and its whole value, tax and round-off included, after the columns of old.
        u"INV/2 · 29ABCDE1234F1ZW · 18%,1000.50,0.00,90.05,90.05,29,2025-04-10,1181.00"_s,
        // B2CL and export rows end the same way, each column headed in the title row.
        u"GSTR-1 B2CL,,,,,,Invoice date,Invoice value"_s, u"INV/11 · 18%,92150.00,16587.00,,,07,2025-10-12,108737.00"_s,
        u"\"GSTR-1 B2CS (place of supply, rate)\",,,,,"_s,
        // An export's rows, one a rate, differ in the rate at their end; each carries the whole
        // invoice's value in rupees (187.50 dollars at 83.25).
        u"GSTR-1 Exports,,,,,,Invoice date,Invoice value,Rate"_s,
        u"INV/10 · WOPAY,7284.38,0.00,,,96,2025-04-10,15609.38,0%"_s,
        u"INV/10 · WOPAY,8325.00,0.00,,,96,2025-04-10,15609.38,18%"_s,
        u"GSTR-1 Credit notes (registered),,,,,,Note number,Note date,Note value,Against invoice"_s,
        // The note's number, date and whole value, tax included, and the invoice it credits, each in a
        // cell of its own after the columns of old.
        u"CN/1 against INV/2 · 29ABCDE1234F1ZW,100.00,0.00,9.00,9.00,,CN/1,2025-05-05,118.00,INV/2"_s,
        u"GSTR-1 Credit notes (unregistered),,,,,,Note number,Note date,Note value,Against invoice"_s,
        // Net of credit notes: the note's line carries no HSN code, so it stands in a row of its own;
        // its invoice sold no such line, so it takes value and tax off, and no quantity. The design
        // work and the hosting are services (their codes begin with 99): "NA", without a quantity.
        u"HSN summary (HSN · rate · qty),,,,,"_s, u" · 0% · 2.5 hrs,7284.38,0.00,0.00,0.00,"_s,
        u" · 18% · 0 nos,-100.00,0.00,-9.00,-9.00,"_s, u"4911 · 18% · 50 kg,92150.00,16587.00,0.00,0.00,"_s,
        u"998315 · 18% · NA,8325.00,0.00,0.00,0.00,"_s, u"998391 · 18% · NA,1000.50,0.00,90.05,90.05,"_s,
        // Invoices in plain text order, the void one cancelled; the credit note on a line of its own.
    };
    EXPECT_EQ(rows, gstr3b + gstr1);

    // With IGST paid, the hosting's row carries its tax (18.00 dollars) and the invoice's value grows
    // by it; the rows still differ only in their amounts and their rate.
    Library withExport = booksWithEverySale();
    withExport.documents[1].supply = SupplyType::exportWithIGST;
    const QStringList paid = lines(Exporter::taxCSV(withExport, kYear));
    const qsizetype exports = paid.indexOf(u"GSTR-1 Exports,,,,,,Invoice date,Invoice value,Rate"_s);
    ASSERT_GE(exports, 0);
    EXPECT_EQ(paid.mid(exports + 1, 2),
        QStringList({ u"INV/10 · WPAY,7284.38,0.00,,,96,2025-04-10,17107.88,0%"_s,
            u"INV/10 · WPAY,8325.00,1498.50,,,96,2025-04-10,17107.88,18%"_s }));

    // A credit note on the export is an unregistered one, named by the kind of sale it credits.
    Document note = withExport.documents[3];
    note.id = QUuid::createUuid();
    note.number = u"CN/2"_s;
    note.clientID = withExport.documents[1].clientID;
    note.billTo = PartySnapshot(withExport.clients[1]);
    note.linkedID = withExport.documents[1].id;
    withExport.documents.append(note);
    const QStringList exportRows = lines(Exporter::taxCSV(withExport, kYear));
    const qsizetype unregistered = exportRows.indexOf(
        u"GSTR-1 Credit notes (unregistered),,,,,,Note number,Note date,Note value,Against invoice"_s);
    ASSERT_GE(unregistered, 0);
    EXPECT_EQ(exportRows.value(unregistered + 1),
        u"CN/2 against INV/10 · EXPWP,100.00,0.00,9.00,9.00,,CN/2,2025-05-05,118.00,INV/10"_s);
}

TEST(ExportSummaryTables, SimpleLayoutOutsideIndia)
{
    Library library;
    library.business.regime = TaxRegime::simple;
    library.business.taxName = u"VAT"_s;
    Document sale(DocKind::invoice, { 2025, 5, 1 }, { 2025, 5, 31 });
    sale.state = DocState::issued;
    sale.number = u"1"_s;
    sale.supply = SupplyType::simple;
    sale.lines = { Line(u"Work"_s, 1000, 10000, 2000) };
    library.documents = { sale };
    Expense bought({ 2025, 5, 2 });
    bought.amount = 5900;
    bought.tax = 900;
    bought.taxSplit = { 0, 0, 0, 900 };
    library.expenses = { bought };

    const QStringList expected = {
        u",Taxable,VAT"_s,
        u"Output (invoices),100.00,20.00"_s,
        u"Credit notes,-0.00,-0.00"_s,
        u"\"Input (expenses, reclaimable)\",,9.00"_s,
        u"Net payable,,11.00"_s,
    };
    EXPECT_EQ(lines(Exporter::taxCSV(library, kYear)), expected);

    library.business.regime = TaxRegime::none;
    library.business.taxName.clear();
    EXPECT_EQ(lines(Exporter::taxCSV(library, kYear)).first(), u",Taxable,"_s);
}

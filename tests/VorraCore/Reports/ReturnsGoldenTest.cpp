// One small month of books through the tax reports, compared with the tables worked out by hand.
#include "ReportsTestSupport.h"

#include "Books/Payments.h"
#include "Export/Exporter.h"

#include <QStringList>

using namespace ReportsTest;

namespace {

const Period kApril = Period::month({ 2024, 4, 1 });

QString tax(const TaxSplit& split)
{
    return u"%1/%2/%3/%4"_s.arg(split.cgst).arg(split.sgst).arg(split.igst).arg(split.other);
}

// The tables as text, one row a line, so a difference shows where it is.
QString text(const GSTR1& r)
{
    QStringList out;
    for (const auto& [title, rows] : { std::pair(u"b2b"_s, r.b2b), std::pair(u"b2cl"_s, r.b2cl) }) {
        for (const GSTR1::B2B& row : rows) {
            out.append(u"%1 %2 %3 %4 %5 %6 %7 %8 %9"_s.arg(title, row.gstin, row.name, row.number, row.date.iso())
                           .arg(row.value)
                           .arg(row.pos)
                           .arg(row.rateBP)
                           .arg(row.taxable)
                + u' ' + tax(row.tax));
        }
    }
    for (const GSTR1::B2CS& row : r.b2cs)
        out.append(u"b2cs %1 %2 "_s.arg(row.id()).arg(row.taxable) + tax(row.tax));
    for (const GSTR1::Export& row : r.exports) {
        out.append(u"export %1 %2 %3 %4 %5 %6 %7"_s.arg(row.number, row.date.iso())
                       .arg(row.value)
                       .arg(row.withPayment ? u"igst"_s : u"lut"_s)
                       .arg(row.rateBP)
                       .arg(row.taxable)
                       .arg(row.igst));
    }
    for (const auto& [title, rows] : { std::pair(u"cdnr"_s, r.cdnr), std::pair(u"cdnur"_s, r.cdnur) }) {
        for (const GSTR1::Note& row : rows) {
            out.append(u"%1 %2 %3 %4 [%5] %6 [%7] %8 "_s.arg(title, row.number, row.date.iso())
                           .arg(row.value)
                           .arg(row.gstin, row.name, row.against)
                           .arg(row.taxable)
                + tax(row.tax) + (row.type.isEmpty() ? QString() : u' ' + row.type));
        }
    }
    for (const HSNGroup& row : r.hsn)
        out.append(u"hsn %1 %2 %3 %4 "_s.arg(row.id()).arg(row.qtyMilli).arg(row.unit).arg(row.taxable) + tax(row.tax));
    out.append(u"nil %1"_s.arg(r.nilTaxable));
    for (const auto& [title, line] :
        { std::pair(u"documents"_s, r.documents), std::pair(u"credit notes"_s, r.creditNoteDocuments) })
        out.append(u"%1 %2 %3 %4 %5"_s.arg(title, line.first, line.last).arg(line.count).arg(line.voided));
    return out.join(u'\n');
}

struct Books {
    Library library;
    QUuid firstInvoice;
};

Books month()
{
    Books b { books(), {} };
    Library& library = b.library;
    const QUuid acme = addClient(library, u"Acme Pvt"_s, u"29AAACA1111A1ZO"_s).id;
    const QUuid walkIn = addClient(library, u"Walk-in"_s).id;
    const QUuid delhi = addClient(library, u"Delhi Retail"_s).id;
    const QUuid globex = addClient(library, u"Globex Inc"_s, u"US-991"_s, u"US"_s).id;
    auto number = [](int n) { return u"INV/24-25/%1"_s.arg(n, 3, 10, QChar(u'0')); };
    auto on = [](int day) { return Day(2024, 4, day); };

    b.firstInvoice = addDoc(library,
        { .issued = on(5),
            .lines = { line(10000, 500), line(8000, 1800, 2500, u"998314"_s, u"hrs"_s) },
            .clientID = acme,
            .number = number(9) })
                         .id;
    addDoc(library,
        { .state = DocState::void_,
            .issued = on(6),
            .lines = { line(500, 1800) },
            .clientID = walkIn,
            .number = number(10) });
    // Inter-state to an unregistered buyer: above the threshold on its own list, at it summed.
    addDoc(library,
        { .issued = on(7),
            .lines = { line(10'000'000, 1800) },
            .supply = SupplyType::interState,
            .clientID = delhi,
            .number = number(11),
            .placeOfSupply = u"07"_s });
    addDoc(library,
        { .issued = on(8),
            .lines = { line(1'000'000, 1800), line(8'820'000, 0, 1000, u"998315"_s) },
            .supply = SupplyType::interState,
            .clientID = delhi,
            .number = number(12),
            .placeOfSupply = u"07"_s });
    // Goods beside services: printed matter by the kilogram.
    addDoc(library,
        { .issued = on(9),
            .lines = { line(2000, 1800, 2500, u"4911"_s, u"kg"_s), line(700, 0, 1000, u"998315"_s) },
            .clientID = walkIn,
            .number = number(13) });
    addDoc(library, { .issued = on(10), .lines = { line(3000, 1800) }, .clientID = walkIn, .number = number(14) });
    addDoc(library, { .issued = on(11), .lines = { line(2000, 500) }, .clientID = walkIn, .number = number(15) });
    addDoc(library,
        { .issued = on(12),
            .lines = { line(10000, 1800) },
            .supply = SupplyType::exportWithIGST,
            .clientID = globex,
            .number = number(16),
            .placeOfSupply = u"96"_s,
            .currency = u"USD"_s,
            .rateMicros = 83'000'000 });
    addDoc(library,
        { .issued = on(13),
            .lines = { line(500, 0), line(1000, 1800) },
            .supply = SupplyType::exportLUT,
            .clientID = globex,
            .number = number(17),
            .placeOfSupply = std::nullopt });
    // A unit in a special economic zone at home: an ordinary registered sale in the sales tables.
    addDoc(library,
        { .issued = on(30),
            .lines = { line(4000, 1800) },
            .supply = SupplyType::sezWithIGST,
            .clientID = acme,
            .number = number(18) });
    addDoc(library, { .state = DocState::draft, .issued = on(14), .lines = { line(777, 1800) }, .clientID = acme });
    addDoc(library, { .issued = { 2024, 5, 1 }, .lines = { line(888, 1800) }, .clientID = acme, .number = number(19) });

    addDoc(library,
        { .kind = DocKind::creditNote,
            .issued = on(20),
            .lines = { line(1000, 500), line(2000, 1800) },
            .clientID = acme,
            .number = u"CN/24-25/001"_s,
            .linkedID = b.firstInvoice });
    addDoc(library,
        { .kind = DocKind::creditNote,
            .issued = on(21),
            .lines = { line(1000, 1800) },
            .clientID = walkIn,
            .number = u"CN/24-25/002"_s,
            .linkedID = QUuid::createUuid() });
    // Counted among the credit notes issued and nowhere else; a draft not even there.
    addDoc(library,
        { .kind = DocKind::creditNote,
            .state = DocState::void_,
            .issued = on(22),
            .lines = { line(4000, 1800) },
            .clientID = acme,
            .number = u"CN/24-25/003"_s,
            .linkedID = b.firstInvoice });
    addDoc(library,
        { .kind = DocKind::creditNote,
            .state = DocState::draft,
            .issued = on(23),
            .lines = { line(5000, 1800) },
            .clientID = acme,
            .linkedID = b.firstInvoice });

    Expense& local = addExpense(library, on(3), 11800, 1800, true);
    local.vendorTaxID = u"29AAPFU0939F1ZV"_s;
    local.taxSplit = { 900, 900, 0, 0 };
    Expense& mumbai = addExpense(library, on(4), 1181, 181, true);
    mumbai.vendorTaxID = u"27AAPFU0939F1ZV"_s;
    addExpense(library, on(5), 5500, 500, false);
    return b;
}

} // namespace

// The credit note to the walk-in buyer credits a sale summed in B2CS (its invoice is not in the
// books, so its own supply decides): it is netted into that row, not listed in CDNUR. The HSN rows
// are net of both credit notes.
TEST(ReturnsGolden, SalesTables)
{
    const QString expected = uR"(b2b 29AAACA1111A1ZO Acme Pvt INV/24-25/009 2024-04-05 34100 29 500 10000 250/250/0/0
b2b 29AAACA1111A1ZO Acme Pvt INV/24-25/009 2024-04-05 34100 29 1800 20000 1800/1800/0/0
b2b 29AAACA1111A1ZO Acme Pvt INV/24-25/018 2024-04-30 4720 29 1800 4000 0/0/720/0
b2cl  Delhi Retail INV/24-25/011 2024-04-07 11800000 07 1800 10000000 0/0/1800000/0
b2cs 07|1800 1000000 0/0/180000/0
b2cs 29|500 2000 50/50/0/0
b2cs 29|1800 7000 630/630/0/0
export INV/24-25/016 2024-04-12 979400 igst 1800 830000 149400
export INV/24-25/017 2024-04-13 1500 lut 0 500 0
export INV/24-25/017 2024-04-13 1500 lut 1800 1000 0
cdnr CN/24-25/001 2024-04-20 3410 [29AAACA1111A1ZO] Acme Pvt [INV/24-25/009] 3000 205/205/0/0
hsn 4911|1800 2500 kg 5000 450/450/0/0
hsn 998314|0 0 NA 500 0/0/0/0
hsn 998314|500 0 NA 11000 275/275/0/0
hsn 998314|1800 0 NA 11855000 1800/1800/2130120/0
hsn 998315|0 0 NA 8820700 0/0/0/0
nil 8820700
documents INV/24-25/009 INV/24-25/018 10 1
credit notes CN/24-25/001 CN/24-25/003 3 1)"_s;
    EXPECT_EQ(text(reports(month().library).gstr1(kApril)).toStdString(), expected.toStdString());
}

// The tax file's rows of large sales to unregistered buyers and of exports carry what the return
// asks of each invoice beside the amounts: its date and whole value, and for an export its rate,
// so the two rows of the export sold at 0 % and 18 % say which is which.
TEST(ReturnsGolden, TaxFileRowsOfLargeSalesAndExports)
{
    const QStringList rows = Exporter::taxCSV(month().library, kApril).text().split(u"\r\n"_s);
    // A section from its title row up to the next title row.
    const auto section = [&rows](const QString& title) {
        const qsizetype start = rows.indexOf(title);
        if (start < 0)
            return QString();
        qsizetype end = start + 1;
        while (end < rows.size() && !rows.at(end).contains(u"GSTR-1 "_s) && !rows.at(end).startsWith(u"HSN "_s))
            ++end;
        return rows.mid(start, end - start).join(u'\n');
    };
    EXPECT_EQ(section(u"GSTR-1 B2CL,,,,,,Invoice date,Invoice value"_s).toStdString(),
        uR"(GSTR-1 B2CL,,,,,,Invoice date,Invoice value
INV/24-25/011 · 18%,100000.00,18000.00,,,07,2024-04-07,118000.00)"_s.toStdString());
    EXPECT_EQ(section(u"GSTR-1 Exports,,,,,,Invoice date,Invoice value,Rate"_s).toStdString(),
        uR"(GSTR-1 Exports,,,,,,Invoice date,Invoice value,Rate
INV/24-25/016 · WPAY,8300.00,1494.00,,,96,2024-04-12,9794.00,18%
INV/24-25/017 · WOPAY,5.00,0.00,,,96,2024-04-13,15.00,0%
INV/24-25/017 · WOPAY,10.00,0.00,,,96,2024-04-13,15.00,18%)"_s.toStdString());
}

TEST(ReturnsGolden, TaxSummaryAndGSTR3B)
{
    const Reports r = reports(month().library);
    TaxSummary summary;
    summary.outputTaxable = 20'696'200;
    summary.output = { 2820, 2820, 2'130'120, 0 };
    summary.creditNotesTaxable = 4000;
    summary.creditNotes = { 295, 295, 0, 0 };
    summary.input = { 900, 900, 181, 0 };
    summary.inputCount = 2;
    EXPECT_EQ(r.taxSummary(kApril), summary);
    EXPECT_EQ(r.taxSummary(kApril).payable(), 2'133'189);

    GSTR3B gstr3b;
    gstr3b.outwardTaxable = 11'036'000;
    gstr3b.outwardTax = { 2525, 2525, 1'980'000, 0 };
    gstr3b.zeroRatedTaxable = 835'500;
    gstr3b.zeroRatedIGST = 150'120;
    gstr3b.nilExemptTaxable = 8'820'700;
    gstr3b.itc = { 900, 900, 181, 0 };
    EXPECT_EQ(r.gstr3b(kApril), gstr3b);
    EXPECT_EQ(r.gstr3b(kApril).netPayable(), (TaxSplit { 1625, 1625, 2'129'939, 0 }));

    EXPECT_EQ(r.income(kApril, IncomeBasis::accrual), 20'696'200 - 4000);
}

TEST(ReturnsGolden, BuyersDocumentsLineAndEmptyPeriod)
{
    Library library = books();
    const QUuid client = addClient(library, u"Nandi Foods"_s, u"29AABCN1234A1Z2"_s).id;
    // The copy taken on issuing wins even with an empty tax ID; without a copy the record counts.
    Document& unregisteredCopy
        = addDoc(library, { .lines = { line(100, 1800) }, .clientID = client, .number = u"INV-9"_s });
    unregisteredCopy.billTo->taxID.clear();
    unregisteredCopy.billTo->name = u"Nandi (old)"_s;
    addDoc(library, { .lines = { line(200, 1800) }, .clientID = client, .number = u"INV-10"_s, .snapshot = false });
    addDoc(library, { .lines = { line(300, 1800) }, .clientID = QUuid::createUuid(), .snapshot = false });
    // A zero-rated sale whose client record is gone is not an export.
    addDoc(library,
        { .lines = { line(400, 1800) },
            .supply = SupplyType::exportLUT,
            .clientID = QUuid::createUuid(),
            .number = u"INV-11"_s,
            .snapshot = false });

    const GSTR1 r = reports(library).gstr1(Period::month({ 2024, 6, 1 }));
    ASSERT_EQ(r.b2b.size(), 1);
    EXPECT_EQ(r.b2b.at(0).name, u"Nandi Foods"_s);
    EXPECT_EQ(r.b2b.at(0).number, u"INV-10"_s);
    ASSERT_EQ(r.b2cs.size(), 1);
    EXPECT_EQ(r.b2cs.at(0), (GSTR1::B2CS { u"29"_s, 1800, 800, { 36, 36, 0, 0 } }));
    EXPECT_TRUE(r.exports.isEmpty());
    EXPECT_EQ(r.nilTaxable, 0);
    EXPECT_EQ(r.documents, (GSTR1::Documents { u"INV-10"_s, u"INV-9"_s, 4, 0 }));

    EXPECT_EQ(reports(library).gstr1(Period::month({ 2024, 7, 1 })), GSTR1 {});
}

// Registered means a valid GSTIN, and a credit note to an unregistered buyer goes where the sale it
// credits went: into B2CS when that sale was summed there, to CDNUR when it was a large
// inter-state sale or an export. The HSN summary is net of every credit note.
TEST(ReturnsGolden, CreditNotesFollowTheSaleTheyCredit)
{
    Library library = books();
    const QUuid berlin = addClient(library, u"Berlin GmbH"_s, u"DE123456789"_s, u"DE"_s).id;
    const QUuid typo = addClient(library, u"Typo Traders"_s, u"29AAACA1111A1Z1"_s).id; // a wrong check character
    const QUuid globex = addClient(library, u"Globex Inc"_s, {}, u"US"_s).id;
    const QUuid delhi = addClient(library, u"Delhi Retail"_s).id;
    const QUuid acme = addClient(library, u"Acme Pvt"_s, u"29AAACA1111A1ZO"_s).id;
    const auto invoice
        = [&](const QString& number, QUuid client, SupplyType supply, const QString& pos, const QList<Line>& lines) {
              return addDoc(library,
                  { .lines = lines, .supply = supply, .clientID = client, .number = number, .placeOfSupply = pos })
                  .id;
          };
    const auto credit = [&](const QString& number, QUuid client, SupplyType supply, const QString& pos,
                            const QList<Line>& lines, std::optional<QUuid> against) {
        addDoc(library,
            { .kind = DocKind::creditNote,
                .issued = { 2024, 6, 20 },
                .lines = lines,
                .supply = supply,
                .clientID = client,
                .number = number,
                .placeOfSupply = pos,
                .linkedID = against });
    };
    const QUuid inv1 = invoice(u"INV-1"_s, berlin, SupplyType::interState, u"96"_s, { line(10000, 1800) });
    invoice(u"INV-2"_s, typo, SupplyType::intraState, u"29"_s, { line(5000, 1800) });
    const QUuid inv3 = invoice(u"INV-3"_s, globex, SupplyType::exportWithIGST, u"96"_s, { line(20000, 1800) });
    const QUuid inv4 = invoice(u"INV-4"_s, globex, SupplyType::exportLUT, u"96"_s, { line(30000, 0) });
    const QUuid inv5 = invoice(u"INV-5"_s, delhi, SupplyType::interState, u"07"_s, { line(10'000'000, 1800) });
    const QUuid inv6 = invoice(u"INV-6"_s, acme, SupplyType::intraState, u"29"_s, { line(4000, 1800) });
    const QUuid inv7 = invoice(u"INV-7"_s, delhi, SupplyType::interState, u"07"_s, { line(2000, 1800), line(700, 0) });
    credit(u"CN-1"_s, berlin, SupplyType::interState, u"96"_s, { line(1000, 1800) }, inv1);
    credit(u"CN-2"_s, globex, SupplyType::exportWithIGST, u"96"_s, { line(2000, 1800) }, inv3);
    credit(u"CN-3"_s, globex, SupplyType::exportLUT, u"96"_s, { line(3000, 0) }, inv4);
    // Small itself, but against a large inter-state sale.
    credit(u"CN-4"_s, delhi, SupplyType::interState, u"07"_s, { line(100000, 1800) }, inv5);
    credit(u"CN-5"_s, delhi, SupplyType::interState, u"07"_s, { line(500, 1800), line(200, 0) }, inv7);
    credit(u"CN-6"_s, acme, SupplyType::intraState, u"29"_s, { line(1000, 1800) }, inv6);
    // Its invoice is not in the books: the note's own supply and value decide.
    credit(u"CN-7"_s, delhi, SupplyType::interState, u"07"_s, { line(10'000'000, 1800) }, QUuid::createUuid());

    const QString expected = uR"(b2b 29AAACA1111A1ZO Acme Pvt INV-6 2024-06-10 4720 29 1800 4000 360/360/0/0
b2cl  Delhi Retail INV-5 2024-06-10 11800000 07 1800 10000000 0/0/1800000/0
b2cs 07|1800 1500 0/0/270/0
b2cs 29|1800 5000 450/450/0/0
b2cs 96|1800 9000 0/0/1620/0
export INV-3 2024-06-10 23600 igst 1800 20000 3600
export INV-4 2024-06-10 30000 lut 0 30000 0
cdnr CN-6 2024-06-20 1180 [29AAACA1111A1ZO] Acme Pvt [INV-6] 1000 90/90/0/0
cdnur CN-2 2024-06-20 2360 [] Globex Inc [INV-3] 2000 0/0/360/0 EXPWP
cdnur CN-3 2024-06-20 3000 [] Globex Inc [INV-4] 3000 0/0/0/0 EXPWOP
cdnur CN-4 2024-06-20 118000 [] Delhi Retail [INV-5] 100000 0/0/18000/0 B2CL
cdnur CN-7 2024-06-20 11800000 [] Delhi Retail [] 10000000 0/0/1800000/0 B2CL
hsn 998314|0 0 NA 27500 0/0/0/0
hsn 998314|1800 0 NA -63500 720/720/-12870/0
nil 500
documents INV-1 INV-7 7 0
credit notes CN-1 CN-7 7 0)"_s;
    EXPECT_EQ(text(reports(library).gstr1(Period::month({ 2024, 6, 1 }))).toStdString(), expected.toStdString());
}

// A credit note for an amount alone lowers the value and tax of the invoice's code, not the
// quantity of goods it sold; a note that credits every line gives the goods back. Services are
// summed by value alone, under "NA", whatever unit their lines were sold in.
TEST(ReturnsGolden, OnlyCreditNotesThatGiveGoodsBackLowerTheHSNQuantity)
{
    const struct {
        QString code;
        QString unit;
        std::optional<qint64> amount;
        QString hsn;
    } cases[] = {
        { u"4911"_s, u"kg"_s, 11800, u"hsn 4911|1800 2500 kg 10000 900/900/0/0"_s },
        { u"4911"_s, u"kg"_s, std::nullopt, u"hsn 4911|1800 0 kg 0 0/0/0/0"_s },
        { u"998314"_s, u"hrs"_s, 11800, u"hsn 998314|1800 0 NA 10000 900/900/0/0"_s },
        { u"998314"_s, u"hrs"_s, std::nullopt, u"hsn 998314|1800 0 NA 0 0/0/0/0"_s },
    };
    for (const auto& c : cases) {
        Library library = books();
        const QUuid acme = addClient(library, u"Acme Pvt"_s, u"29AAACA1111A1ZO"_s).id;
        const QUuid invoice = addDoc(
            library, { .lines = { line(8000, 1800, 2500, c.code, c.unit) }, .clientID = acme, .number = u"INV-1"_s })
                                  .id;
        newCreditNote(library, invoice, c.amount, u"Rate agreed lower"_s, { 2024, 6, 20 });
        Document& note = library.documents.last();
        note.state = DocState::issued;
        note.number = u"CN-1"_s;

        const GSTR1 r = reports(library).gstr1(kJune);
        ASSERT_EQ(r.hsn.size(), 1);
        const HSNGroup& row = r.hsn.first();
        EXPECT_EQ(
            u"hsn %1 %2 %3 %4 "_s.arg(row.id()).arg(row.qtyMilli).arg(row.unit).arg(row.taxable) + tax(row.tax), c.hsn);
    }
}

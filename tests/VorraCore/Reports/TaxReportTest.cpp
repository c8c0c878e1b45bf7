/*
 * Checks the tax figures drawn from a library's documents and expenses for June 2024: the tax
 * summary, the GSTR-3B return, and the buyers whose GSTIN the GSTR-1 return cannot use. Tests fill
 * a library from books() and ask reports(library) for the figures of kJune. Rates are in
 * hundredths of a percent, so 1800 is 18 %, and a TaxSplit lists cgst, sgst, igst and other in
 * that order. A document added without a date is dated 10 June 2024, so it lies in the period and
 * its kind or state alone decides whether it counts.
 */
#include "ReportsTestSupport.h"

using namespace ReportsTest;

namespace {

// Adds an expense dated inside June whose total is 1000 plus the tax, marked as claimable. An
// empty split leaves the report to work the parts out from the two GSTINs.
Expense& taxedExpense(Library& library, qint64 tax, const QString& vendorGSTIN, TaxSplit split = {})
{
    Expense& expense = addExpense(library, { 2024, 6, 10 }, 1000 + tax, tax, true);
    expense.vendorTaxID = vendorGSTIN;
    expense.taxSplit = split;
    return expense;
}

} // namespace

TEST(TaxSummary, InvoicesAndCreditNotesOfThePeriod)
{
    Library library = books();
    // The first and last day of June both count. 18 % of 1000 is 180, halved into 90 and 90; 5 %
    // of 2000 is 100, all igst because the supply crosses states.
    addDoc(library, { .issued = { 2024, 6, 1 }, .lines = { line(1000, 1800) } });
    addDoc(library, { .issued = { 2024, 6, 30 }, .lines = { line(2000, 500) }, .supply = SupplyType::interState });
    // The four documents of 99999 must stay out, for their date, state or kind; one let in by
    // mistake would swamp the small sums expected below.
    addDoc(library, { .issued = { 2024, 7, 1 }, .lines = { line(99999, 1800) } });
    addDoc(library, { .state = DocState::void_, .lines = { line(99999, 1800) } });
    addDoc(library, { .state = DocState::draft, .lines = { line(99999, 1800) } });
    addDoc(library, { .kind = DocKind::estimate, .lines = { line(99999, 1800) } });
    addDoc(library, { .kind = DocKind::creditNote, .lines = { line(5000, 1800) } });
    const TaxSummary summary = reports(library).taxSummary(kJune);
    EXPECT_EQ(summary.outputTaxable, 3000);
    EXPECT_EQ(summary.output, (TaxSplit { 90, 90, 100, 0 }));
    EXPECT_EQ(summary.creditNotesTaxable, 5000);
    EXPECT_EQ(summary.creditNotes, (TaxSplit { 450, 450, 0, 0 }));
    // More credited than invoiced: the net output and what is payable go below zero.
    EXPECT_EQ(summary.netOutput(), (TaxSplit { -360, -360, 100, 0 }));
    // No expenses here, so payable is the net output summed over its parts: -360 - 360 + 100 =
    // -620.
    EXPECT_EQ(summary.payable(), -620);
}

TEST(TaxSummary, ForeignInvoiceConvertsComponentByComponent)
{
    Library library = books();
    // The rate is in millionths, so 83'000'000 is 83 to the dollar: 10000 becomes 830000, and the
    // tax of 1800 becomes 149400.
    addDoc(library,
        { .lines = { line(10000, 1800) },
            .supply = SupplyType::exportWithIGST,
            .currency = u"USD"_s,
            .rateMicros = 83'000'000 });
    const TaxSummary summary = reports(library).taxSummary(kJune);
    EXPECT_EQ(summary.outputTaxable, 830000);
    EXPECT_EQ(summary.output.igst, 149400);
}

TEST(TaxSummary, InputTaxSplitAsStoredOrWorkedOutAgain)
{
    // One expense with a tax of 181 under varying GSTINs and stored splits. The odd amount shows
    // where the spare unit goes when the tax is halved: 90 to cgst, 91 to sgst.
    struct Case {
        const char* what;
        TaxRegime regime;
        QString businessGSTIN;
        QString vendorGSTIN;
        TaxSplit stored;
        TaxSplit expected;
    };
    // The first two digits of a GSTIN are the state, so 27 against the business's 29 gives igst. A
    // stored split is kept when its parts add up to 181, even where the states would say
    // otherwise; 50 + 50 falls short and is worked out again. Outside GST the whole tax goes to
    // other.
    const QList<Case> cases = {
        { "no vendor GSTIN", TaxRegime::gstIndia, kBusinessGSTIN, {}, {}, { 90, 91, 0, 0 } },
        { "other state", TaxRegime::gstIndia, kBusinessGSTIN, u"27AAPFU0939F1ZV"_s, {}, { 0, 0, 181, 0 } },
        { "same state", TaxRegime::gstIndia, kBusinessGSTIN, u"29AAPFU0939F1ZV"_s, {}, { 90, 91, 0, 0 } },
        // Without a usable GSTIN the business's stored state (29) stands for it.
        { "state from profile", TaxRegime::gstIndia, u"n/a"_s, u"27AAPFU0939F1ZV"_s, {}, { 0, 0, 181, 0 } },
        { "stored split adds up", TaxRegime::gstIndia, kBusinessGSTIN, u"27AAPFU0939F1ZV"_s, { 0, 0, 0, 181 },
            { 0, 0, 0, 181 } },
        { "stored split short", TaxRegime::gstIndia, kBusinessGSTIN, {}, { 50, 50, 0, 0 }, { 90, 91, 0, 0 } },
        { "outside GST", TaxRegime::simple, kBusinessGSTIN, u"27AAPFU0939F1ZV"_s, { 1, 0, 0, 0 }, { 0, 0, 0, 181 } },
    };
    for (const Case& c : cases) {
        Library library = books();
        library.business.regime = c.regime;
        library.business.taxID = c.businessGSTIN;
        taxedExpense(library, 181, c.vendorGSTIN, c.stored);
        // Kept to show that both reports leave the library alone: a split worked out again is not
        // written back to the expense.
        const Library before = library;
        const TaxSummary summary = reports(library).taxSummary(kJune);
        EXPECT_EQ(summary.input, c.expected) << c.what;
        EXPECT_EQ(summary.inputCount, 1) << c.what;
        // With no sales, payable is minus the whole input tax, whichever parts it was split into.
        EXPECT_EQ(summary.payable(), -181) << c.what;
        const GSTR3B gstr3b = reports(library).gstr3b(kJune);
        // The return has no place for tax outside GST, so the input credit drops the other part
        // that the summary keeps.
        EXPECT_EQ(gstr3b.itc, (TaxSplit { c.expected.cgst, c.expected.sgst, c.expected.igst, 0 })) << c.what;
        EXPECT_EQ(gstr3b.netPayable().other, 0) << c.what;
        EXPECT_EQ(library, before) << c.what;
    }
}

TEST(TaxSummary, ExpensesThatClaimNothing)
{
    Library library = books();
    // Three expenses that add nothing: one not marked as claimable, one without tax, one with a
    // negative tax.
    addExpense(library, { 2024, 6, 1 }, 1180, 180, false);
    addExpense(library, { 2024, 6, 2 }, 1000, 0, true);
    addExpense(library, { 2024, 6, 3 }, 1000, -50, true);
    Expense& euro = addExpense(library, { 2024, 6, 30 }, 12000, 2000, true);
    euro.currency = u"EUR"_s;
    euro.rateMicros = 90'000'000;
    // The parts add up to the tax of 2000, and at 90 to the euro each 1000 becomes 90000.
    euro.taxSplit = { 1000, 1000, 0, 0 };
    const TaxSummary summary = reports(library).taxSummary(kJune);
    EXPECT_EQ(summary.input, (TaxSplit { 90000, 90000, 0, 0 }));
    EXPECT_EQ(summary.inputCount, 1);
    // Books without entries give all-zero figures.
    EXPECT_EQ(reports(books()).taxSummary(kJune), TaxSummary {});
    EXPECT_EQ(reports(books()).gstr3b(kJune), GSTR3B {});
}

TEST(GSTR3B, ZeroRatedNilRatedAndNoTaxSupplies)
{
    Library library = books();
    // Three zero-rated supplies, 10000 + 7000 + 3000 = 20000. Those under LUT charge no tax
    // although their lines carry 18 %, so the igst of 1800 comes from the first alone.
    addDoc(library, { .lines = { line(10000, 1800) }, .supply = SupplyType::exportWithIGST });
    addDoc(library, { .lines = { line(7000, 1800) }, .supply = SupplyType::exportLUT });
    addDoc(library, { .lines = { line(3000, 1800) }, .supply = SupplyType::sezLUT });
    // The line's rate picks the table, not the document: 1000 at 18 % is taxable while 500 at 0 %
    // is nil-rated. The noTax document below splits the same way, its 400 counting as taxable with
    // no tax charged.
    addDoc(library, { .lines = { line(1000, 1800), line(500, 0) } });
    addDoc(library, { .lines = { line(400, 1200), line(600, 0) }, .supply = SupplyType::noTax });
    addDoc(library, { .lines = { line(1000, 1000) }, .supply = SupplyType::simple });
    const GSTR3B r = reports(library).gstr3b(kJune);
    EXPECT_EQ(r.zeroRatedTaxable, 20000);
    EXPECT_EQ(r.zeroRatedIGST, 1800);
    EXPECT_EQ(r.outwardTaxable, 1000 + 400 + 1000);
    EXPECT_EQ(r.outwardTax, (TaxSplit { 90, 90, 0, 100 }));
    EXPECT_EQ(r.nilExemptTaxable, 500 + 600);
    // Igst on zero-rated supplies is part of what is payable, while the 100 under other is left
    // out.
    EXPECT_EQ(r.netPayable(), (TaxSplit { 90, 90, 1800, 0 }));

    const TaxSummary summary = reports(library).taxSummary(kJune);
    // The summary keeps no separate tables, so every line counts, nil-rated ones included.
    EXPECT_EQ(summary.outputTaxable, 20000 + 1500 + 1000 + 1000);
    EXPECT_EQ(summary.output, (TaxSplit { 90, 90, 1800, 100 }));
}

TEST(GSTR3B, CreditNotesReduceTheTableOfTheirOwnRates)
{
    // A sale with an 18 % line and a 0 % line, then reversed in full by a credit note copying both
    // lines: both tables come back to zero.
    Library library = books();
    addDoc(library, { .lines = { line(1000, 1800), line(500, 0) } });
    const GSTR3B sold = reports(library).gstr3b(kJune);
    EXPECT_EQ(sold.outwardTaxable, 1000);
    EXPECT_EQ(sold.outwardTax, (TaxSplit { 90, 90, 0, 0 }));
    EXPECT_EQ(sold.nilExemptTaxable, 500);
    addDoc(library, { .kind = DocKind::creditNote, .lines = { line(1000, 1800), line(500, 0) } });
    const GSTR3B reversed = reports(library).gstr3b(kJune);
    EXPECT_EQ(reversed.outwardTaxable, 0);
    EXPECT_EQ(reversed.outwardTax, TaxSplit {});
    EXPECT_EQ(reversed.nilExemptTaxable, 0);

    // A zero-rated credit note comes off the zero-rated supplies.
    addDoc(
        library, { .kind = DocKind::creditNote, .lines = { line(300, 1800) }, .supply = SupplyType::exportWithIGST });
    // The earlier sale and its reversal held nothing zero-rated, so these figures start from zero
    // and go negative: 18 % of 300 is 54.
    const GSTR3B exported = reports(library).gstr3b(kJune);
    EXPECT_EQ(exported.zeroRatedTaxable, -300);
    EXPECT_EQ(exported.zeroRatedIGST, -54);
}

// The return takes a buyer whose tax ID is no valid GSTIN as one without a GSTIN: such documents
// are named, by the tax ID the return reads (the bill-to copy's, else the client's), each once.
TEST(GSTR1, DocumentsToABuyerWhoseGSTINIsNotValidAreNamed)
{
    const QString typo = u"27AAPFU0939F1ZX"_s; // the last character does not match
    Library library = books();
    const QUuid meera = addClient(library, u"Meera Textiles"_s, typo).id;
    // A zero-width joiner hides before the last letter. The GSTIN is read without it and is valid,
    // so INV-2 is filed as B2B below.
    const QUuid hidden = addClient(library, u"Saffron Labs"_s, u"27AAPFU0939F1Z\u200DV"_s).id;
    const QUuid consumer = addClient(library, u"Kavya Shetty"_s, u"  "_s).id;
    const QUuid abroad = addClient(library, u"Acme, Inc."_s, u"DE123456789"_s, u"DE"_s).id;
    // The fifth client, corrected below as clients[4]; a client added before it would shift that
    // index.
    const QUuid fixedSince = addClient(library, u"Nandi Foods"_s, typo).id;
    const struct {
        const char* what;
        NewDoc doc;
        bool named;
    } rows[] = {
        { "an invoice", { .clientID = meera, .number = u"INV-1"_s }, true },
        { "a credit note", { .kind = DocKind::creditNote, .clientID = meera, .number = u"CN-1"_s }, true },
        { "a GSTIN read as it is seen", { .lines = { line(1000, 1800) }, .clientID = hidden, .number = u"INV-2"_s },
            false },
        { "no tax ID", { .clientID = consumer, .number = u"INV-3"_s }, false },
        { "a buyer abroad", { .clientID = abroad, .number = u"INV-4"_s }, false },
        { "a void invoice", { .state = DocState::void_, .clientID = meera, .number = u"INV-5"_s }, false },
        { "a draft", { .state = DocState::draft, .clientID = meera }, false },
        { "an estimate", { .kind = DocKind::estimate, .clientID = meera, .number = u"EST-1"_s }, false },
        { "another month", { .issued = { 2024, 7, 1 }, .clientID = meera, .number = u"INV-6"_s }, false },
        { "no bill-to copy", { .clientID = meera, .number = u"INV-7"_s, .snapshot = false }, true },
        { "the bill-to copy's", { .clientID = fixedSince, .number = u"INV-8"_s }, true },
    };
    for (const auto& row : rows)
        addDoc(library, row.doc);
    // The client's GSTIN corrected after issuing: the copy the invoice was issued with still counts.
    library.clients[4].taxID = u"27AAPFU0939F1ZV"_s;

    // Documents come back in the order they were added, which the list of numbers below relies on.
    const QList<GSTR1::InvalidGSTIN> named = reports(library).invalidGSTINs(kJune);
    QStringList numbers;
    for (const GSTR1::InvalidGSTIN& document : named)
        numbers.append(document.number);
    EXPECT_EQ(numbers, (QStringList { u"INV-1"_s, u"CN-1"_s, u"INV-7"_s, u"INV-8"_s }));
    // Stops the test here if the count is wrong, since the entries are indexed next.
    ASSERT_EQ(named.size(), 4);
    EXPECT_EQ(named[0],
        (GSTR1::InvalidGSTIN {
            library.documents[0].id, DocKind::invoice, u"INV-1"_s, { 2024, 6, 10 }, u"Meera Textiles"_s, typo }));
    EXPECT_EQ(named[1].kind, DocKind::creditNote);
    // And the return files them so: no B2B or CDNR row names a tax ID that is no GSTIN.
    const GSTR1 filed = reports(library).gstr1(kJune);
    ASSERT_EQ(filed.b2b.size(), 1);
    EXPECT_EQ(filed.b2b[0].number, u"INV-2"_s);
    EXPECT_TRUE(filed.cdnr.isEmpty());
}

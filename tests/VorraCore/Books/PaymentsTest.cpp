/*
 * Checks how payments settle an invoice, how they are undone, and how credit notes are drawn up
 * against it. Invoices are placed in the library already issued, then recordPayment, removePayment
 * and newCreditNote are called with their ids and the stored result is examined. Payments lower
 * the balance and may be tied to bank lines, which removal has to release as well. Credit notes
 * are limited by the invoice total less the notes already issued, independently of payments, and
 * begin as drafts that issue must still number.
 */
#include "Books/Payments.h"

#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Books/Lifecycle.h"
#include "DocumentTestSupport.h"

using namespace DocumentTest;
using Kind = BooksError::Kind;

namespace {

const Day kPaidOn { 2025, 6, 20 };

// The amount received and the TDS held back both count towards settling the invoice.
Payment upiPayment(qint64 amount, qint64 tds = 0)
{
    return Payment(kPaidOn, amount, tds, PaymentMethod::upi);
}

// The reference points into the library's list, so it is fetched anew for each check instead of
// being held across calls that change the library.
const Document& at(const Library& library, qsizetype index)
{
    return library.documents.at(index);
}

} // namespace

// Of 1000, the first payment settles 600 plus 100 TDS and leaves 300. A payment may use up the
// balance exactly but not exceed it, and the error names what was left.
TEST(Payments, RecordUpToTheBalance)
{
    Library library = books();
    const Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) });
    Payment first = upiPayment(600, 100);
    first.reference = u"UTR 123"_s;
    first.bankTxnID = QUuid::createUuid();
    recordPayment(library, first, invoice.id);
    EXPECT_EQ(at(library, 0).payments, QList<Payment> { first });
    EXPECT_EQ(balance(library, at(library, 0)), 300);

    expectRefused(
        library, [&] { recordPayment(library, upiPayment(301), invoice.id); }, BooksError::overpaid(300));
    // Neither part is above 300 by itself; it is the sum, 301, that is refused.
    expectRefused(
        library, [&] { recordPayment(library, upiPayment(250, 51), invoice.id); }, BooksError::overpaid(300));
    // Amount and TDS that do not fit in one amount are refused, never wrapped round.
    const qint64 huge = 9'000'000'000'000'000'000;
    // Twice this amount is beyond the range of qint64. A sum that wrapped would turn negative and
    // look like less than the balance.
    expectRefused(
        library, [&] { recordPayment(library, upiPayment(huge, huge), invoice.id); }, BooksError::overpaid(300));
    expectRefused(
        library, [&] { recordPayment(library, upiPayment(-huge, -huge), invoice.id); }, BooksError::overpaid(300));

    recordPayment(library, upiPayment(300), invoice.id);
    EXPECT_EQ(status(library, at(library, 0), kPaidOn), DocStatus::paid);
    // Zero and negative payments pass; a negative one raises the balance.
    recordPayment(library, upiPayment(0), invoice.id);
    recordPayment(library, upiPayment(-200), invoice.id);
    EXPECT_EQ(balance(library, at(library, 0)), 200);
    EXPECT_EQ(at(library, 0).payments.size(), 4);
}

// Both the kind and the state must fit. An estimate or credit note is refused even when issued,
// and so is an invoice that is a draft, void or accepted.
TEST(Payments, OnlyIssuedInvoicesTakePayments)
{
    Library library = books();
    const QList<std::pair<DocKind, DocState>> refused = {
        { DocKind::invoice, DocState::draft },
        { DocKind::invoice, DocState::void_ },
        { DocKind::invoice, DocState::accepted },
        { DocKind::estimate, DocState::issued },
        { DocKind::creditNote, DocState::issued },
    };
    for (const auto& [kind, state] : refused) {
        const Document document = stored(library, kind, state, { unitLine(1000) });
        expectRefused(
            library, [&] { recordPayment(library, upiPayment(1), document.id); }, BooksError(Kind::notInvoice));
    }
    // An unknown id gives the same error as a document of the wrong kind, so callers have one case
    // to handle.
    expectRefused(
        library, [&] { recordPayment(library, upiPayment(1), QUuid::createUuid()); }, BooksError(Kind::notInvoice));
}

// A match is recorded on both sides, in the payment and in the bank line. Removing the payment
// must clear the line's payment and invoice ids, or the line would go on pointing at a payment
// that no longer exists.
TEST(Payments, RemovePaymentUnlinksItsBankLine)
{
    Library library = books();
    const Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) });
    const Payment kept = upiPayment(100);
    Payment matched = upiPayment(200);
    BankTransaction line(kPaidOn, u"NEFT NANDI FOODS"_s, 200);
    line.invoiceID = invoice.id;
    line.paymentID = matched.id;
    // The expense link and the ignored flag are set so that the test can show they survive the
    // unlinking.
    line.expenseID = QUuid::createUuid();
    line.ignored = true;
    matched.bankTxnID = line.id;
    library.transactions = { line, BankTransaction(kPaidOn, u"other"_s, 5) };
    // The second line belongs to the payment that stays, and must still be linked after the other
    // one is removed.
    library.transactions[1].paymentID = kept.id;
    library.transactions[1].invoiceID = invoice.id;
    recordPayment(library, kept, invoice.id);
    recordPayment(library, matched, invoice.id);

    // An unknown document changes nothing, not even the bank lines.
    const Library before = library;
    // The document is looked up before anything is altered, so a wrong id cannot release the bank
    // line while the payment remains.
    removePayment(library, matched.id, QUuid::createUuid());
    EXPECT_TRUE(library == before);

    removePayment(library, matched.id, invoice.id);
    EXPECT_EQ(at(library, 0).payments, QList<Payment> { kept });
    const BankTransaction& unlinked = library.transactions.at(0);
    EXPECT_FALSE(unlinked.paymentID);
    EXPECT_FALSE(unlinked.invoiceID);
    EXPECT_EQ(unlinked.expenseID, line.expenseID);
    EXPECT_TRUE(unlinked.ignored);
    EXPECT_EQ(library.transactions.at(1).paymentID, kept.id);

    // Bank lines are unlinked even when the document held no such upiPayment.
    library.transactions[1].invoiceID = QUuid::createUuid();
    const Document other = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) });
    // The line now names an unrelated invoice, and the payment itself holds no bank id. It is
    // released all the same, so the match is made on the line's payment id alone.
    removePayment(library, kept.id, other.id);
    EXPECT_FALSE(library.transactions.at(1).paymentID);
    EXPECT_FALSE(library.transactions.at(1).invoiceID);
    EXPECT_EQ(at(library, 0).payments, QList<Payment> { kept });
}

// Without an amount the credit note repeats the lines of the invoice along with its currency,
// rate, place and type of supply, so that it reverses the same tax. The note is stored as a draft
// as well as returned.
TEST(Payments, CreditNoteCopiesTheInvoice)
{
    Library library = books();
    Document invoice = stored(library, DocKind::invoice, DocState::issued, {});
    Line line = unitLine(50000, 1800);
    line.hsn = u"998314"_s;
    line.detail = u"June"_s;
    line.discountBP = 1000;
    line.expenseID = QUuid::createUuid();
    invoice.lines = { line, unitLine(1000, 500) };
    invoice.placeOfSupply = u"27"_s;
    invoice.supply = SupplyType::interState;
    invoice.lut = false;
    invoice.currency = u"USD"_s;
    invoice.rateMicros = 83'000'000;
    invoice.roundOff = true;
    invoice.payments = { upiPayment(30000) };
    library.documents[0] = invoice;

    const Document note = newCreditNote(library, invoice.id, std::nullopt, u"Returned"_s, kPaidOn);
    ASSERT_EQ(library.documents.size(), 2);
    EXPECT_EQ(library.documents.last(), note);
    EXPECT_EQ(note.kind, DocKind::creditNote);
    EXPECT_EQ(note.state, DocState::draft);
    EXPECT_EQ(note.clientID, invoice.clientID);
    EXPECT_EQ(note.linkedID, invoice.id);
    EXPECT_EQ(note.placeOfSupply, u"27"_s);
    EXPECT_EQ(note.supply, SupplyType::interState);
    EXPECT_FALSE(note.lut);
    EXPECT_EQ(note.currency, u"USD"_s);
    EXPECT_EQ(note.rateMicros, 83'000'000);
    EXPECT_EQ(note.reason, u"Returned"_s);
    EXPECT_EQ(note.issueDate, kPaidOn);
    EXPECT_EQ(note.dueDate, kPaidOn);
    // Rounding is not carried over, although the invoice has it switched on.
    EXPECT_FALSE(note.roundOff);
    EXPECT_EQ(note.seriesID, library.series.at(2).id);
    EXPECT_TRUE(note.payments.isEmpty());
    ASSERT_EQ(note.lines.size(), 2);
    // A copied line differs from its source in two ways: it has an id of its own, and it drops the
    // expense link, so the expense is not tied to a second document.
    Line expected = line;
    expected.id = note.lines.at(0).id;
    expected.expenseID.reset();
    EXPECT_EQ(note.lines.at(0), expected);
    EXPECT_NE(note.lines.at(0).id, line.id);
    // Payments do not reduce what a credit note may take off.
    EXPECT_EQ(DocMath::total(note), 54150);
}

// With an amount the note has a single line. Its rate and HSN come from the rate group with the
// largest value on the invoice, and the tax contained in the amount is taken out to find the
// price. For 1000 at 18 % that is 847; two halves of 76 are added again, so the note totals 999
// rather than 1000.
TEST(Payments, CreditNoteForAnAmount)
{
    struct Row {
        const char* what;
        QList<Line> invoiceLines;
        SupplyType supply;
        qint64 amount;
        QString reason;
        qint64 rate;
        qint64 price;
        qint64 total;
        QString name;
        QString hsn;
    };
    Line coded = unitLine(100000, 1800);
    coded.hsn = u"9983"_s;
    const Row rows[] = {
        { "worked example", { coded }, SupplyType::intraState, 118000, u"Discount"_s, 1800, 100000, 118000,
            u"Discount"_s, u"9983"_s },
        { "tax taken out and rounded", { coded }, SupplyType::intraState, 1000, QString(), 1800, 847, 999,
            u"Adjustment to INV/2025-26/007"_s, u"9983"_s },
        { "equal groups: the lower rate", { unitLine(50000, 500), unitLine(50000, 1800) }, SupplyType::intraState, 1050,
            QString(), 500, 1000, 1050, u"Adjustment to INV/2025-26/007"_s, QString() },
        { "largest group wins", { unitLine(50000, 500), unitLine(50001, 1800) }, SupplyType::interState, 1180, u"x"_s,
            1800, 1000, 1180, u"x"_s, QString() },
        { "no lines: rate 0", {}, SupplyType::intraState, -500, QString(), 0, -500, -500,
            u"Adjustment to INV/2025-26/007"_s, QString() },
        { "export under LUT keeps the rate and charges none", { coded }, SupplyType::exportLUT, 5000, QString(), 1800,
            5000, 5000, u"Adjustment to INV/2025-26/007"_s, u"9983"_s },
        { "a negative rate charges no tax and divides by nothing", { unitLine(100000, -1000) }, SupplyType::interState,
            5000, QString(), -1000, 5000, 5000, u"Adjustment to INV/2025-26/007"_s, QString() },
    };
    for (const Row& row : rows) {
        // New books for each row, so that notes from earlier rows cannot affect the limit or the
        // choice of rate.
        Library library = books();
        stored(library, DocKind::invoice, DocState::issued, row.invoiceLines);
        library.documents[0].number = u"INV/2025-26/007"_s;
        library.documents[0].supply = row.supply;
        const QUuid id = library.documents[0].id;
        const Document note = newCreditNote(library, id, row.amount, row.reason, kPaidOn);
        ASSERT_EQ(note.lines.size(), 1) << row.what;
        const Line& line = note.lines.first();
        EXPECT_EQ(line.taxBP, row.rate) << row.what;
        EXPECT_EQ(line.priceMinor, row.price) << row.what;
        EXPECT_EQ(line.name, row.name) << row.what;
        EXPECT_EQ(line.hsn, row.hsn) << row.what;
        EXPECT_EQ(line.qtyMilli, 1000) << row.what;
        EXPECT_EQ(line.unit, u"nos"_s) << row.what;
        EXPECT_EQ(line.discountBP, 0) << row.what;
        EXPECT_TRUE(line.detail.isEmpty()) << row.what;
        EXPECT_FALSE(line.expenseID) << row.what;
        // The reason is stored as given, even if empty; the text naming the invoice is a fallback
        // for the line's name alone.
        EXPECT_EQ(note.reason, row.reason) << row.what;
        EXPECT_EQ(DocMath::total(note), row.total) << row.what;
    }
}

// The limit is tested against the total the note would really have, not the amount asked for.
// Asking for 1003 gives price 850 and tax of 77 twice, 1004 in all, which is one too many. Asking
// for 1002 gives 849 plus 76 twice, or 1001, and fits.
TEST(Payments, CreditNoteLimitIsWhatIsLeftAfterIssuedNotes)
{
    Library library = books();
    // 850 at 18 % intra-state and −1 untaxed: 1003 left on the invoice.
    stored(library, DocKind::invoice, DocState::issued, { unitLine(850, 1800), unitLine(-1) });
    const QUuid id = library.documents[0].id;
    // The invoice is fully paid, which must not stop a credit note from being made.
    library.documents[0].payments = { upiPayment(1003) };
    expectRefused(
        library, [&] { newCreditNote(library, id, 1003, QString(), kPaidOn); }, BooksError(Kind::creditExceeds));
    const Document accepted = newCreditNote(library, id, 1002, QString(), kPaidOn);
    EXPECT_EQ(accepted.lines.first().priceMinor, 849);
    EXPECT_EQ(DocMath::total(accepted), 1001);
    // Drafts do not count; once issued, the full copy no longer fits.
    EXPECT_EQ(DocMath::total(newCreditNote(library, id, std::nullopt, QString(), kPaidOn)), 1003);
    // Once this note of 1001 is issued, 2 of the 1003 are left. The full copy is too large, but a
    // note for 1 still fits.
    issue(library, accepted.id, std::nullopt);
    expectRefused(
        library, [&] { newCreditNote(library, id, std::nullopt, QString(), kPaidOn); },
        BooksError(Kind::creditExceeds));
    EXPECT_NO_THROW(newCreditNote(library, id, 1, QString(), kPaidOn));
}

// The copy is not rounded while the limit is the rounded invoice total, so the direction of
// rounding matters. 118040 is rounded down to 118000 and its copy is 40 too large; 118060 is
// rounded up to 118100 and its copy fits.
TEST(Payments, CreditNoteCopyOfARoundedInvoice)
{
    Library library = books();
    stored(library, DocKind::invoice, DocState::issued, { unitLine(118040) });
    library.documents[0].roundOff = true; // total 118000
    const QUuid down = library.documents[0].id;
    expectRefused(
        library, [&] { newCreditNote(library, down, std::nullopt, QString(), kPaidOn); },
        BooksError(Kind::creditExceeds));

    stored(library, DocKind::invoice, DocState::issued, { unitLine(118060) });
    library.documents[1].roundOff = true; // total 118100
    const Document note = newCreditNote(library, library.documents[1].id, std::nullopt, QString(), kPaidOn);
    EXPECT_EQ(DocMath::total(note), 118060);
}

// Credit notes ask for an issued invoice, just as payments do, and an id that names nothing is
// refused with the same error.
TEST(Payments, CreditNoteRefusalsAndAGoneClient)
{
    Library library = books();
    for (const auto& [kind, state] : QList<std::pair<DocKind, DocState>> { { DocKind::invoice, DocState::draft },
             { DocKind::invoice, DocState::void_ }, { DocKind::estimate, DocState::issued },
             { DocKind::creditNote, DocState::issued } }) {
        const Document document = stored(library, kind, state, { unitLine(1000) });
        expectRefused(
            library, [&] { newCreditNote(library, document.id, 10, QString(), kPaidOn); },
            BooksError(Kind::notInvoice));
    }
    expectRefused(
        library, [&] { newCreditNote(library, QUuid::createUuid(), 10, QString(), kPaidOn); },
        BooksError(Kind::notInvoice));

    Library gone = books();
    // Seven days of credit would make the note due on 27 June. The client is removed afterwards,
    // and the note has to fall due on its own day instead.
    gone.clients.first().dueDays = 7;
    stored(gone, DocKind::invoice, DocState::issued, { unitLine(1000) });
    gone.clients.clear();
    const Document note = newCreditNote(gone, gone.documents[0].id, 100, QString(), kPaidOn);
    EXPECT_FALSE(note.clientID);
    EXPECT_EQ(note.dueDate, kPaidOn);
    // The note could be drafted without a client, but it cannot be numbered until one is set.
    expectRefused(
        gone, [&] { issue(gone, note.id, std::nullopt); }, BooksError(Kind::noClient));
}

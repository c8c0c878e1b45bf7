/*
 * Checks how a document's status, balance and overdue days follow from its state, due date,
 * payments and linked credit notes. Each test builds a small library, stores documents in it, and
 * asks the free functions for answers on chosen days. Payments are read from the document passed
 * in, while credits are summed from the library, so a test may edit its own copy of an invoice but
 * must append credit notes to the library. The last test compares StatusIndex with those free
 * functions over a mixed set of books. Other tests cover conversion to the home currency and sums
 * that stop at a limit.
 */
#include "Books/DocumentStatus.h"
#include "support/TestValues.h"

#include "Books/DocMath.h"
#include "DocumentTestSupport.h"

using namespace DocumentTest;

namespace {

// The due day itself still counts as on time; lateness starts the day after, so the tests probe
// both.
const Day kDue { 2025, 6, 30 };

// The tds part settles the invoice along with the amount: 600 with tds 100 counts as 700 paid.
Payment bankPayment(qint64 amount, qint64 tds = 0)
{
    return Payment(kDue, amount, tds, PaymentMethod::bank);
}

// An issued credit note of the amount against the invoice.
Document credit(Library& library, const QUuid& invoiceID, qint64 amount, DocState state = DocState::issued)
{
    // With one untaxed line and rounding off, the note's total is exactly the amount, so expected
    // balances can be worked out by plain subtraction.
    Document note(DocKind::creditNote, { 2025, 6, 5 }, { 2025, 6, 5 });
    note.state = state;
    note.linkedID = invoiceID;
    note.roundOff = false;
    note.lines = { unitLine(amount) };
    library.documents.append(note);
    return note;
}

// The days default to 0, so each status expectation without a count also asserts that nothing is
// overdue.
void expectStatus(const Library& library, const Document& document, const Day& day, DocStatus expected, qint64 days = 0)
{
    EXPECT_EQ(status(library, document, day), expected)
        << rawValue(expected).toStdString() << " on " << day.iso().toStdString();
    EXPECT_EQ(daysOverdue(library, document, day), days) << day.iso().toStdString();
}

} // namespace

// Walks one invoice of 1000 through its life: unpaid, part paid, settled, overpaid, then credited
// instead of paid.
TEST(DocumentStatus, InvoiceDueDatePaymentsAndCredits)
{
    Library library = books();
    // This is a copy of the stored record. The payments set on it below never reach the library,
    // and the balance still sees them because it reads the document it is given.
    Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) }, kDue);
    EXPECT_EQ(balance(library, invoice), 1000);
    expectStatus(library, invoice, kDue, DocStatus::sent);
    expectStatus(library, invoice, kDue.addingDays(1), DocStatus::overdue, 1);
    expectStatus(library, invoice, kDue.addingDays(40), DocStatus::overdue, 40);

    invoice.payments = { bankPayment(600, 100) };
    EXPECT_EQ(paid(library, invoice), 700);
    EXPECT_EQ(balance(library, invoice), 300);
    expectStatus(library, invoice, kDue, DocStatus::partial);
    // Once the due day has passed, overdue takes the place of partial, even though 700 of the 1000
    // is paid.
    expectStatus(library, invoice, kDue.addingDays(1), DocStatus::overdue, 1);
    invoice.payments.append(bankPayment(300));
    // 700 + 300 settles the invoice, and a settled invoice is never late, even 100 days on.
    expectStatus(library, invoice, kDue.addingDays(100), DocStatus::paid);
    invoice.payments.append(bankPayment(50)); // overpaid: the balance goes below zero
    EXPECT_EQ(balance(library, invoice), -50);
    expectStatus(library, invoice, kDue, DocStatus::paid);

    // Credits: only issued credit notes linked to the invoice count.
    invoice.payments.clear();
    // Three notes that must count for nothing: a draft, a void one, and an issued one linked to
    // another id.
    credit(library, invoice.id, 400, DocState::draft);
    credit(library, invoice.id, 400, DocState::void_);
    credit(library, QUuid::createUuid(), 400);
    EXPECT_EQ(credits(library, invoice.id), 0);
    expectStatus(library, invoice, kDue, DocStatus::sent);
    credit(library, invoice.id, 400);
    EXPECT_EQ(credits(library, invoice.id), 400);
    EXPECT_EQ(balance(library, invoice), 600);
    // A credit alone makes the invoice partial; no payment is needed.
    expectStatus(library, invoice, kDue, DocStatus::partial);
    credit(library, invoice.id, 600);
    EXPECT_EQ(balance(library, invoice), 0);
    expectStatus(library, invoice, kDue.addingDays(5), DocStatus::paid);
}

// Pins the status of the kind and state pairs on the due day and the day after. The issued invoice
// is left out because its status depends on payments, which the test above covers.
TEST(DocumentStatus, EveryKindAndState)
{
    Library library = books();
    const Day before = kDue;
    const Day after = kDue.addingDays(1);
    struct Row {
        DocKind kind;
        DocState state;
        bool linked;
        DocStatus onDueDate;
        DocStatus dayAfter;
    };
    // An accepted or declined invoice owes nothing and so reads as paid. Of these rows, only the
    // issued estimate changes with the date, from sent to expired.
    const Row rows[] = {
        { DocKind::invoice, DocState::draft, false, DocStatus::draft, DocStatus::draft },
        { DocKind::invoice, DocState::void_, false, DocStatus::void_, DocStatus::void_ },
        { DocKind::invoice, DocState::accepted, false, DocStatus::paid, DocStatus::paid },
        { DocKind::invoice, DocState::declined, false, DocStatus::paid, DocStatus::paid },
        { DocKind::estimate, DocState::draft, false, DocStatus::draft, DocStatus::draft },
        { DocKind::estimate, DocState::issued, false, DocStatus::sent, DocStatus::expired },
        { DocKind::estimate, DocState::void_, false, DocStatus::void_, DocStatus::void_ },
        { DocKind::estimate, DocState::accepted, false, DocStatus::accepted, DocStatus::accepted },
        { DocKind::estimate, DocState::declined, false, DocStatus::declined, DocStatus::declined },
        { DocKind::creditNote, DocState::draft, false, DocStatus::draft, DocStatus::draft },
        { DocKind::creditNote, DocState::void_, false, DocStatus::void_, DocStatus::void_ },
        { DocKind::creditNote, DocState::issued, false, DocStatus::applied, DocStatus::applied },
        { DocKind::creditNote, DocState::accepted, false, DocStatus::applied, DocStatus::applied },
        { DocKind::creditNote, DocState::declined, false, DocStatus::applied, DocStatus::applied },
    };
    for (const Row& row : rows) {
        const Document document = stored(library, row.kind, row.state, { unitLine(1000) }, kDue);
        EXPECT_EQ(status(library, document, before), row.onDueDate)
            << rawValue(row.kind).toStdString() << " " << rawValue(row.state).toStdString();
        EXPECT_EQ(status(library, document, after), row.dayAfter)
            << rawValue(row.kind).toStdString() << " " << rawValue(row.state).toStdString();
        // The line is worth 1000, yet the balance must be 0: only an issued invoice can owe money.
        if (row.kind != DocKind::invoice || row.state != DocState::issued) {
            EXPECT_EQ(balance(library, document), 0);
        }
        // Eleven days past the due date, an expired estimate still has no overdue days.
        EXPECT_EQ(daysOverdue(library, document, after.addingDays(10)), 0);
    }
    // A linked estimate shows converted in every state.
    for (const DocState state : allCases<DocState>()) {
        // The link outranks the state, so even a draft or void estimate reads as converted.
        Document estimate = stored(library, DocKind::estimate, state, {}, kDue);
        estimate.linkedID = QUuid::createUuid();
        EXPECT_EQ(status(library, estimate, after), DocStatus::converted) << rawValue(state).toStdString();
    }
}

// Rates are in millionths, and amounts are in the minor unit of their own currency.
TEST(DocumentStatus, HomeAmounts)
{
    Library library = books();
    // The home currency skips the rate, so 0 and 999 change nothing, and its code matches in
    // either case.
    EXPECT_EQ(toHome(library, 12345, u"INR"_s, 0), 12345);
    EXPECT_EQ(toHome(library, 12345, u"inr"_s, 999), 12345);
    // 1050 × 83.25 = 87412.5, and the half rounds up.
    EXPECT_EQ(toHome(library, 1050, u"USD"_s, 83'250'000), 87413); // $10.50 at 83.25: ₹874.125
    // Yen have no minor unit, so 1000 × 0.56 = 560 rupees, which is 56000 paise.
    EXPECT_EQ(toHome(library, 1000, u"JPY"_s, 560'000), 56000); // ¥1,000 at 0.56
    Expense expense({ 2025, 6, 1 });
    expense.amount = 2000;
    expense.tax = 300;
    expense.currency = u"EUR"_s;
    expense.rateMicros = 90'000'000;
    // The whole amount is converted, 2000 × 90 = 180000; the tax of 300 is neither added nor taken
    // off.
    EXPECT_EQ(homeAmount(library, expense), 180000);
}

// Sums stop at the limit instead of wrapping, which would turn a huge payment into a debt.
TEST(DocumentStatus, SumsSaturate)
{
    Library library = books();
    Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) }, kDue);
    invoice.payments = { bankPayment(kMax, kMax), bankPayment(kMax) };
    EXPECT_EQ(paid(library, invoice), kMax);
    EXPECT_EQ(balance(library, invoice), -kMax + 1000);
    invoice.payments = { bankPayment(-kMax, -kMax) };
    // Taking away a huge negative payment would pass the top of the range, so the balance stops at
    // kMax.
    EXPECT_EQ(balance(library, invoice), kMax);
    credit(library, invoice.id, kMax);
    credit(library, invoice.id, kMax);
    EXPECT_EQ(credits(library, invoice.id), kMax);
}

// The index must give the plain rule's answers for every document on every day.
TEST(DocumentStatus, IndexAgreesWithThePlainRule)
{
    Library library = books();
    QList<Document> invoices;
    for (int i = 0; i < 6; ++i) {
        Document invoice = stored(library, DocKind::invoice, i == 5 ? DocState::void_ : DocState::issued,
            { unitLine(1000 * (i + 1), 1800), unitLine(333, 500) }, Day(2025, 6, 10 + 5 * i));
        // Payments go on the stored record, not on the returned copy, because the comparison below
        // walks the library's documents.
        if (i % 2 == 0)
            library.documents.last().payments = { bankPayment(500, 50) };
        // The lines come to 4333 before tax, so this payment overpays the invoice and gives a
        // balance below zero.
        if (i == 3)
            library.documents.last().payments = { bankPayment(10000) };
        // Copied after the payments are set, so the duplicate appended later carries the same
        // ones.
        invoices.append(library.documents.last());
    }
    // The credits cover two notes on one invoice, a draft that must not count, and a note on a
    // void invoice.
    credit(library, invoices.at(1).id, 2000);
    credit(library, invoices.at(1).id, 300);
    credit(library, invoices.at(2).id, 50, DocState::draft);
    credit(library, invoices.at(4).id, 6000);
    credit(library, invoices.at(5).id, 100);
    stored(library, DocKind::estimate, DocState::issued, { unitLine(100) }, Day(2025, 6, 20));
    stored(library, DocKind::invoice, DocState::draft, { unitLine(100) });
    // A second record with the id of an invoice shares its credits.
    library.documents.append(invoices.at(1));

    // Built after the last change to the library, so both sides answer for the same books.
    const StatusIndex index(library);
    for (const Document& document : library.documents) {
        EXPECT_EQ(index.credits(document.id), credits(library, document.id));
        EXPECT_EQ(index.paid(document), paid(library, document));
        EXPECT_EQ(index.balance(document), balance(library, document));
        // Steps of three days run from 5 June to 20 July, so days both before and after due dates
        // are compared.
        for (qint64 offset = -5; offset <= 40; offset += 3) {
            const Day day = Day(2025, 6, 10).addingDays(offset);
            EXPECT_EQ(index.status(document, day), status(library, document, day));
            EXPECT_EQ(index.daysOverdue(document, day), daysOverdue(library, document, day));
        }
    }
    // 2000 + 300; the duplicate record must not double the sum.
    EXPECT_EQ(index.credits(invoices.at(1).id), 2300);
    EXPECT_EQ(index.credits(QUuid::createUuid()), 0);
}

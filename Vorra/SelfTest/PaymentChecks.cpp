// The sixth group: payments with TDS, a credit note, and the rules of a document's life: deleting
// and restoring drafts, numbering without gaps, voiding, duplicating, estimates and re-billing.
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/PDFArchive.h"
#include "AppModel/Selection.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the money received apart from the tax the client withheld (TDS); the two together settle
// an invoice.
Payment payment(const Day& today, qint64 amount, qint64 tds)
{
    return Payment(today, amount, tds, PaymentMethod::bank);
}

// The status is worked out from the library, the document and the run's date. A missing id or
// document gives false, so a check on it fails instead of reading an empty value.
bool hasStatus(const SelfTestRun& run, const std::optional<QUuid>& id, DocStatus wanted)
{
    const std::optional<Document> document = run.document(id);
    return document && status(OpenBooks::of(run.model).lib(), *document, run.today) == wanted;
}

// Empty both for a missing document and for one without a number yet; neither equals an expected
// number.
std::optional<QString> numberOf(const SelfTestRun& run, const std::optional<QUuid>& id)
{
    const std::optional<Document> document = run.document(id);
    return document ? document->number : std::nullopt;
}

} // namespace

// Later blocks rely on earlier ones: the payments add up on one invoice, and the expected numbers
// 001 to 003 hold only if documents are issued in this order. New documents made by creditNote,
// duplicate, convert and rebill are found through the selection.
void SelfTestGroups::payments(SelfTestRun& run)
{
    AppModel& model = run.model;
    const Day today = run.today;
    const std::optional<QUuid> first = run.firstInvoice;
    // A null id stands in when there is no first invoice, so the calls below can still be made.
    const QUuid firstID = first.value_or(QUuid());

    // recordPayment returns a message when it refuses a payment and nothing when it accepts it.
    // 5'000'000 of 11'800'000 leaves the invoice partly paid.
    std::optional<QString> message = DocumentActions::recordPayment(model, payment(today, 5'000'000, 0), firstID);
    SelfTest::check(u"record part payment"_s, !message && hasStatus(run, first, DocStatus::partial));

    const std::optional<Document> invoice = run.document(first);
    const qint64 total = invoice ? DocMath::totals(*invoice).total : 0;
    // Offers the full 11'800'000 although only 6'800'000 is still open, so it has to be refused.
    message = DocumentActions::recordPayment(model, payment(today, total, 0), firstID);
    SelfTest::check(u"overpayment refused with a message"_s, message.has_value());

    // TDS is worked out on the amount before tax, so the lines are added up here: 40'000 × 250'000
    // / 1000 = 10'000'000.
    qint64 gross = 0;
    if (invoice) {
        for (const Line& line : invoice->lines)
            gross += MoneyMath::mulDiv(line.qtyMilli, line.priceMinor, 1000);
    }
    const qint64 tds = MoneyMath::percent(gross, 1000);
    const std::optional<Document> partlyPaid = run.document(first);
    // Read from the books after the refused payment: 11'800'000 − 5'000'000 = 6'800'000. Had the
    // refused payment been recorded, this figure would be wrong.
    const qint64 due = partlyPaid ? balance(OpenBooks::of(model).lib(), *partlyPaid) : 0;
    // With 1'000'000 of TDS, which is 10% of the gross, 5'800'000 arrives in the bank. The invoice
    // counts as paid only if both parts are taken off the balance.
    message = DocumentActions::recordPayment(model, payment(today, due - tds, tds), firstID);
    SelfTest::check(u"TDS settles the rest"_s, !message && hasStatus(run, first, DocStatus::paid));

    model.pdfArchive().waitForPending(); // the PDFs are written on a worker
    // Reads the same path the issuing group stored, so the word PAID can be there only if the
    // archived file was written again.
    const QString archived = run.archivePath ? SelfTestFiles::pdfText(*run.archivePath) : QString();
    SelfTest::check(u"paid PDF re-archived with PAID"_s, archived.contains(u"PAID"_s));

    message = DocumentActions::creditNote(model, firstID, 590'000, u"Goodwill"_s);
    const std::optional<QUuid> credit = Selection::of(model).selectedDoc();
    const std::optional<Document> creditNote = run.document(credit);
    SelfTest::check(u"credit note drafted"_s, !message && creditNote && creditNote->kind == DocKind::creditNote);
    if (credit)
        DocumentActions::issue(model, *credit);
    // The series starts at 001 although an invoice has already been numbered, so credit notes must
    // count on their own.
    SelfTest::check(u"credit note numbered in its own series"_s, numberOf(run, credit) == u"CN/26-27/001"_s);

    const QUuid deleted = DocumentActions::newDocument(model, DocKind::invoice, run.secondClient).id;
    DocumentActions::deleteDraft(model, deleted);
    SelfTest::check(u"draft deleted"_s, !run.document(deleted));
    run.pressUndo();
    SelfTest::check(u"draft delete can be undone"_s, run.document(deleted).has_value());
    // Deletes the restored draft once more and leaves it deleted, so the next invoice shows
    // whether a discarded draft uses up a number.
    DocumentActions::deleteDraft(model, deleted);

    const QUuid second = DocumentActions::newDocument(model, DocKind::invoice, run.firstClient).id;
    if (std::optional<Document> document = run.document(second)) {
        document->lines = { Line(u"Retainer"_s, 1000, 7'500'000, 1800) };
        DocumentActions::update(model, *document);
    }
    DocumentActions::issue(model, second);
    SelfTest::check(u"no gap after a deleted draft"_s, numberOf(run, second) == u"INV/26-27/002"_s);
    // Calls deleteDraft on an issued invoice, which has to leave it in place.
    DocumentActions::deleteDraft(model, second);
    SelfTest::check(u"issued invoices can't be deleted"_s, run.document(second).has_value());
    DocumentActions::voidDoc(model, second);
    const std::optional<Document> voided = run.document(second);
    SelfTest::check(
        u"void keeps the number"_s, voided && voided->state == DocState::void_ && voided->number == u"INV/26-27/002"_s);

    // The source is void by now, so the copy must get its own id and start as a draft while
    // keeping the single line.
    DocumentActions::duplicate(model, second);
    const std::optional<QUuid> duplicate = Selection::of(model).selectedDoc();
    const std::optional<Document> copy = run.document(duplicate);
    SelfTest::check(u"duplicate makes a new draft"_s,
        copy && copy->id != second && copy->state == DocState::draft && copy->lines.size() == 1);
    // 003 is expected because the voided invoice still holds 002.
    if (duplicate)
        DocumentActions::issue(model, *duplicate);
    SelfTest::check(u"next number after a void"_s, numberOf(run, duplicate) == u"INV/26-27/003"_s);

    const QUuid estimate = DocumentActions::newDocument(model, DocKind::estimate, run.firstClient).id;
    if (std::optional<Document> document = run.document(estimate)) {
        document->lines = { Line(u"Six-month retainer"_s, 6000, 7'500'000, 1800) };
        DocumentActions::update(model, *document);
    }
    // The estimate is mailed without being issued first, so its number can come only from the
    // mailing step. Earlier mails are still in the list, which is why the last one is looked at.
    DocumentActions::email(model, estimate);
    SelfTest::check(u"emailing an estimate issues it"_s,
        numberOf(run, estimate) == u"EST/26-27/001"_s && !run.mails.isEmpty()
            && run.mails.last().first.subject.contains(u"Estimate"_s));
    DocumentActions::convert(model, estimate);
    const std::optional<Document> converted = run.document(Selection::of(model).selectedDoc());
    // Both sides are checked: the selected document is a draft-side invoice, and the estimate it
    // came from now counts as converted.
    SelfTest::check(u"estimate becomes a draft invoice"_s,
        converted && converted->kind == DocKind::invoice && hasStatus(run, estimate, DocStatus::converted));

    if (std::optional<Expense> trip = run.expense(run.trip)) {
        // The trip is marked billable and given its client before rebill is asked to put it on a
        // document for that same client.
        trip->billable = true;
        trip->clientID = run.secondClient;
        ExpenseActions::update(model, *trip);
    }
    if (run.trip && run.secondClient)
        DocumentActions::rebill(model, { *run.trip }, *run.secondClient);
    const std::optional<Document> rebilled = run.document(Selection::of(model).selectedDoc());
    SelfTest::check(u"billable expense lands on a draft for the client"_s,
        rebilled && rebilled->clientID == run.secondClient
            && std::any_of(rebilled->lines.begin(), rebilled->lines.end(),
                [&](const Line& line) { return line.expenseID == run.trip; }));
    // Read again after rebill. The link runs both ways: the invoice line names the expense, and
    // the expense names the invoice.
    const std::optional<Expense> trip = run.expense(run.trip);
    SelfTest::check(u"re-billed expense marked"_s,
        (trip ? trip->rebilledInvoiceID : std::nullopt) == Selection::of(model).selectedDoc());
}

#include "Books/DocumentChanges.h"

#include "Books/Lifecycle.h"
#include "DocumentTestSupport.h"

using namespace DocumentTest;
using Kind = BooksError::Kind;

namespace {

const Day kActionDay { 2025, 7, 1 };

// An expense billed on the document.
QUuid billedExpense(Library& library, const QUuid& documentID)
{
    Expense expense({ 2025, 5, 1 });
    expense.rebilledInvoiceID = documentID;
    library.expenses.append(expense);
    return expense.id;
}

} // namespace

TEST(DocumentChanges, VoidIssuedDocuments)
{
    Library library = books();
    const Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(1000) });
    library.documents[0].number = u"INV/25-26/001"_s;
    library.documents[0].payments = { Payment(kActionDay, 100, 0, PaymentMethod::cash) };
    billedExpense(library, invoice.id);
    billedExpense(library, QUuid::createUuid());

    const Library before = library;
    voidDocument(library, QUuid::createUuid());
    EXPECT_TRUE(library == before);

    voidDocument(library, invoice.id);
    const Document& voided = library.documents.at(0);
    EXPECT_EQ(voided.state, DocState::void_);
    EXPECT_EQ(voided.number, u"INV/25-26/001"_s);
    EXPECT_EQ(voided.payments.size(), 1);
    EXPECT_FALSE(library.expenses.at(0).rebilledInvoiceID);
    EXPECT_TRUE(library.expenses.at(1).rebilledInvoiceID);
    expectRefused(
        library, [&] { voidDocument(library, invoice.id); }, BooksError(Kind::alreadyVoid));

    const Document draft = stored(library, DocKind::invoice, DocState::draft, { unitLine(1000) });
    expectRefused(
        library, [&] { voidDocument(library, draft.id); }, BooksError(Kind::notDraft));

    for (const DocState state : { DocState::accepted, DocState::declined }) {
        const Document estimate = stored(library, DocKind::estimate, state, { unitLine(1000) });
        voidDocument(library, estimate.id);
        EXPECT_EQ(library.documents.last().state, DocState::void_);
    }
}

TEST(DocumentChanges, DeleteOnlyDrafts)
{
    Library library = books();
    for (const DocState state : { DocState::issued, DocState::void_, DocState::accepted, DocState::declined }) {
        const Document document = stored(library, DocKind::invoice, state, { unitLine(1000) });
        expectRefused(
            library, [&] { deleteDocument(library, document.id); }, BooksError(Kind::issuedCannotDelete));
    }
    const Document draft = stored(library, DocKind::invoice, DocState::draft, { unitLine(1000) });
    library.documents.append(library.documents.last()); // a second record with the same id goes too
    stored(library, DocKind::estimate, DocState::draft, {});
    billedExpense(library, draft.id);

    const Library before = library;
    deleteDocument(library, QUuid::createUuid());
    EXPECT_TRUE(library == before);

    deleteDocument(library, draft.id);
    ASSERT_EQ(library.documents.size(), 5);
    EXPECT_EQ(library.documents.at(3).state, DocState::declined);
    EXPECT_EQ(library.documents.at(4).kind, DocKind::estimate);
    EXPECT_FALSE(library.expenses.at(0).rebilledInvoiceID);
}

TEST(DocumentChanges, DuplicateStartsAFreshDraft)
{
    Library library = books();
    library.rates = { FXRate(u"USD"_s, 83'000'000, kActionDay) };
    library.clients[0].dueDays = 10;
    Line billed = unitLine(5000, 1800);
    billed.expenseID = QUuid::createUuid();
    Document note = stored(library, DocKind::creditNote, DocState::issued, { billed, unitLine(200) });
    Document& source = library.documents[0];
    source.number = u"CN/25-26/004"_s;
    source.notes = u"notes"_s;
    source.terms = u"terms"_s;
    source.reference = u"PO 7"_s;
    source.placeOfSupply = u"27"_s;
    source.lut = false;
    source.currency = u"USD"_s;
    source.rateMicros = 1;
    source.linkedID = QUuid::createUuid();
    source.reason = u"Returned"_s;
    source.payments = { Payment(kActionDay, 1, 0, PaymentMethod::cash) };
    source.sentOn = kActionDay;
    source.remindersSent = 2;
    note = source;

    const std::optional<Document> copy = duplicate(library, note.id, kActionDay);
    ASSERT_TRUE(copy);
    ASSERT_EQ(library.documents.size(), 2);
    EXPECT_EQ(library.documents.last(), *copy);
    EXPECT_NE(copy->id, note.id);
    EXPECT_EQ(copy->kind, DocKind::invoice);
    EXPECT_EQ(copy->state, DocState::draft);
    EXPECT_FALSE(copy->number);
    EXPECT_EQ(copy->issueDate, kActionDay);
    EXPECT_EQ(copy->dueDate, Day(2025, 7, 11));
    EXPECT_EQ(copy->seriesID, library.series.at(0).id);
    EXPECT_EQ(copy->clientID, library.clients.at(0).id);
    EXPECT_EQ(copy->currency, u"INR"_s);
    EXPECT_EQ(copy->rateMicros, 1'000'000);
    EXPECT_EQ(copy->notes, u"notes"_s);
    EXPECT_EQ(copy->terms, u"terms"_s);
    EXPECT_EQ(copy->reference, u"PO 7"_s);
    EXPECT_EQ(copy->placeOfSupply, u"27"_s);
    EXPECT_FALSE(copy->lut);
    EXPECT_EQ(copy->supply, SupplyType::interState);
    EXPECT_FALSE(copy->linkedID);
    EXPECT_TRUE(copy->reason.isEmpty());
    EXPECT_TRUE(copy->payments.isEmpty());
    EXPECT_FALSE(copy->sentOn);
    EXPECT_EQ(copy->remindersSent, 0);
    ASSERT_EQ(copy->lines.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_NE(copy->lines.at(i).id, note.lines.at(i).id);
        EXPECT_FALSE(copy->lines.at(i).expenseID);
        EXPECT_EQ(copy->lines.at(i).priceMinor, note.lines.at(i).priceMinor);
    }

    // An estimate stays an estimate; a gone client leaves the copy without one, in the home currency.
    Document estimate = stored(library, DocKind::estimate, DocState::declined, { unitLine(100) });
    library.clients.clear();
    const std::optional<Document> estimateCopy = duplicate(library, estimate.id, kActionDay);
    ASSERT_TRUE(estimateCopy);
    EXPECT_EQ(estimateCopy->kind, DocKind::estimate);
    EXPECT_FALSE(estimateCopy->clientID);
    EXPECT_EQ(estimateCopy->seriesID, library.series.at(1).id);
    EXPECT_EQ(estimateCopy->dueDate, Day(2025, 7, 31));

    const Library before = library;
    EXPECT_FALSE(duplicate(library, QUuid::createUuid(), kActionDay));
    EXPECT_TRUE(library == before);
}

TEST(DocumentChanges, ConvertEstimate)
{
    Library library = books();
    library.business.terms = u"Business terms"_s;
    Line billed = unitLine(5000, 1800);
    billed.expenseID = QUuid::createUuid();
    stored(library, DocKind::estimate, DocState::issued, { billed });
    Document& source = library.documents[0];
    source.number = u"EST/25-26/003"_s;
    source.reference = u"PO 9"_s;
    source.notes = u"notes"_s;
    source.terms = u"estimate terms"_s;
    source.placeOfSupply = u"27"_s;
    source.currency = u"USD"_s;
    source.rateMicros = 82'000'000;
    const Document estimate = source;

    const std::optional<Document> invoice = convertEstimate(library, estimate.id, kActionDay);
    ASSERT_TRUE(invoice);
    ASSERT_EQ(library.documents.size(), 2);
    EXPECT_EQ(library.documents.last(), *invoice);
    EXPECT_EQ(invoice->kind, DocKind::invoice);
    EXPECT_EQ(invoice->state, DocState::draft);
    EXPECT_EQ(invoice->issueDate, kActionDay);
    EXPECT_EQ(invoice->reference, u"Estimate EST/25-26/003"_s);
    EXPECT_EQ(invoice->notes, u"notes"_s);
    EXPECT_EQ(invoice->terms, u"Business terms"_s);
    EXPECT_EQ(invoice->placeOfSupply, u"27"_s);
    EXPECT_EQ(invoice->currency, u"USD"_s);
    EXPECT_EQ(invoice->rateMicros, 82'000'000);
    EXPECT_EQ(invoice->supply, SupplyType::interState);
    ASSERT_EQ(invoice->lines.size(), 1);
    EXPECT_NE(invoice->lines.at(0).id, billed.id);
    EXPECT_EQ(invoice->lines.at(0).expenseID, billed.expenseID);
    EXPECT_EQ(library.documents.at(0).state, DocState::accepted);
    EXPECT_EQ(library.documents.at(0).linkedID, invoice->id);

    // Again: a second invoice, and the link follows the newest.
    const std::optional<Document> second = convertEstimate(library, estimate.id, kActionDay);
    ASSERT_TRUE(second);
    EXPECT_EQ(library.documents.size(), 3);
    EXPECT_EQ(library.documents.at(0).linkedID, second->id);

    // An unnumbered estimate hands on its own reference; void and declined ones keep their state.
    for (const DocState state : { DocState::draft, DocState::void_, DocState::declined }) {
        stored(library, DocKind::estimate, state, {});
        library.documents.last().reference = u"Quote 12"_s;
        const QUuid id = library.documents.last().id;
        const std::optional<Document> made = convertEstimate(library, id, kActionDay);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->reference, u"Quote 12"_s);
        const Document& after = *std::find_if(library.documents.cbegin(), library.documents.cend(),
            [&](const Document& document) { return document.id == id; });
        EXPECT_EQ(after.state, state == DocState::draft ? DocState::accepted : state);
        EXPECT_EQ(after.linkedID, made->id);
    }

    const Library before = library;
    EXPECT_FALSE(convertEstimate(library, QUuid::createUuid(), kActionDay));
    EXPECT_FALSE(convertEstimate(library, invoice->id, kActionDay));
    EXPECT_TRUE(library == before);
}

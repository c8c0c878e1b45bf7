/*
 * Makes and edits documents, above all drafts, in the open books. The edits take a copy of the
 * document, change it and put it back whole with upsert() inside one change of the books.
 * update(), addBillableExpenses() and removeDraftLine() pass the copy through storedForm() first,
 * which brings a draft's rate and supply into line with the rest of the books. Where an expense is
 * tied to a line, draft and expense are written in the same change.
 */
#include "DocumentActions.h"

#include "ModelActions.h"
#include "OpenBooks.h"
#include "ScreenState.h"
#include "Selection.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"
#include "Tax/TaxRegime.h"

namespace DocumentActions {

namespace {

// A line with a price but no name isn't blank, nor is a named line priced at zero: both hold
// something the user entered.
bool isBlank(const Line& line)
{
    return line.name.isEmpty() && line.priceMinor == 0;
}

std::optional<Document> draftOf(const Library& library, const QUuid& id)
{
    std::optional<Document> document = library.document(id);
    if (!document || document->state != DocState::draft)
        return std::nullopt;
    return document;
}

} // namespace

Document newDocument(AppModel& model, DocKind kind, const std::optional<QUuid>& clientID)
{
    const Library& books = OpenBooks::of(model).lib();
    std::optional<Client> client = books.client(clientID);
    if (!client) {
        // Without a client named, the only client still in use, when there is exactly one.
        qsizetype active = 0;
        for (const Client& candidate : books.clients) {
            // The first client in use is taken provisionally. With two in use the count ends at 2
            // and the choice is dropped below; archived clients aren't counted, so one in use
            // beside five archived is still chosen.
            if (!candidate.archived && ++active == 1)
                client = candidate;
        }
        if (active != 1)
            client.reset();
    }

    Document draft = ::newDocument(books, kind, client, Day::today());
    // A draft that comes without lines gets an unnamed, unpriced one. isBlank() recognises it, so
    // addBillableExpenses() can drop it again.
    if (draft.lines.isEmpty()) {
        const Business& business = books.business;
        draft.lines.append(Line(QString(), 1000, 0, chargesTax(business.regime) ? business.defaultTaxBP : 0));
    }
    OpenBooks::of(model).changeLib([&draft](Library& library) { upsert(library, draft); });
    Selection::of(model).markFresh(draft.id);
    ScreenState::of(model).setDocKind(kind);
    ScreenState::of(model).setDocFilter(DocFilter::all);
    Selection::of(model).setSelectedDoc(draft.id);
    ScreenState::of(model).setScreen(Screen::invoices);
    return draft;
}

void update(AppModel& model, const Document& document)
{
    const Document edited = storedForm(OpenBooks::of(model).lib(), document);
    OpenBooks::of(model).changeLib([&edited](Library& library) { upsert(library, edited); });
}

void setClient(AppModel& model, const std::optional<QUuid>& clientID, const QUuid& documentID)
{
    const Library& books = OpenBooks::of(model).lib();
    std::optional<Document> document = books.document(documentID);
    if (!document || document->state != DocState::draft)
        return;
    // A client that is absent or not in the books only clears the link; what an earlier client
    // brought to the draft stays.
    if (const std::optional<Client> client = books.client(clientID))
        applyClient(books, *client, *document);
    else
        document->clientID.reset();
    if (document->kind == DocKind::invoice) {
        const std::optional<Client> client = books.client(document->clientID);
        // Terms count from the issue date: issued on 1 March with dueDays 30, the invoice is due
        // on 31 March. A client without terms leaves the due date alone.
        if (client && client->dueDays)
            document->dueDate = document->issueDate.addingDays(*client->dueDays);
    }
    OpenBooks::of(model).changeLib([&document](Library& library) { upsert(library, *document); });
}

Document storedForm(const Library& library, Document document)
{
    // Past the draft state nothing is worked out again, so an issued document keeps its rate and
    // supply even if the business has changed since.
    if (document.state != DocState::draft)
        return document;
    if (document.currency == library.business.homeCurrency)
        document.rateMicros = 1'000'000;
    // A credit note is taxed as its invoice was.
    const std::optional<Document> invoice
        = document.kind == DocKind::creditNote ? library.document(document.linkedID) : std::nullopt;
    // A credit note whose linked invoice isn't found is worked out like other documents.
    if (invoice)
        document.supply = invoice->supply;
    else
        refreshSupply(library, document);
    return document;
}

void removePayment(AppModel& model, const QUuid& payment, const QUuid& invoice)
{
    OpenBooks::of(model).changeLib([&](Library& library) { ::removePayment(library, payment, invoice); });
    // Asked for after the change, so that the PDF is made from books without the payment.
    archivePDFLater(model, invoice);
}

void addBillableExpenses(AppModel& model, const QUuid& draftID)
{
    std::optional<Document> draft = draftOf(OpenBooks::of(model).lib(), draftID);
    if (!draft || !draft->clientID)
        return;
    QList<QUuid> ids;
    for (const Expense& expense : unbilledExpenses(OpenBooks::of(model).lib(), draft->clientID))
        ids.append(expense.id);
    // Blank lines go before the expenses are added, so the starting line of a new draft doesn't
    // stay above them.
    draft->lines.removeIf(isBlank);
    const Document stored = storedForm(OpenBooks::of(model).lib(), *draft);
    // A refusal (the draft issued meanwhile) leaves the books as they were.
    ModelActions::apply(model, [&](Library& library) {
        upsert(library, stored);
        ::rebill(library, ids, draftID);
    });
}

void removeDraftLine(AppModel& model, const QUuid& draftID, const QUuid& lineID)
{
    std::optional<Document> draft = draftOf(OpenBooks::of(model).lib(), draftID);
    if (!draft)
        return;
    std::optional<QUuid> expenseID;
    // The expense is read off the line before the line is removed, since the link is held there.
    for (const Line& line : draft->lines) {
        if (line.id == lineID) {
            expenseID = line.expenseID;
            break;
        }
    }
    draft->lines.removeIf([&](const Line& line) { return line.id == lineID; });
    const Document stored = storedForm(OpenBooks::of(model).lib(), *draft);
    OpenBooks::of(model).changeLib([&](Library& library) {
        upsert(library, stored);
        if (!expenseID)
            return;
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            if (library.expenses.at(i).id == *expenseID) {
                // With the link gone a billable expense counts as unbilled again, and
                // addBillableExpenses() can put it on a draft once more.
                library.expenses[i].rebilledInvoiceID.reset();
                return;
            }
        }
    });
}

} // namespace DocumentActions

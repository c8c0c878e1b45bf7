#include "DocumentActions.h"

#include "AppModel.h"
#include "ModelActions.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"

namespace DocumentActions {

namespace {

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

Document storedForm(const Library& library, Document document)
{
    if (document.state != DocState::draft)
        return document;
    if (document.currency == library.business.homeCurrency)
        document.rateMicros = 1'000'000;
    // A credit note is taxed as its invoice was.
    const std::optional<Document> invoice
        = document.kind == DocKind::creditNote ? library.document(document.linkedID) : std::nullopt;
    if (invoice)
        document.supply = invoice->supply;
    else
        refreshSupply(library, document);
    return document;
}

void removePayment(AppModel& model, const QUuid& payment, const QUuid& invoice)
{
    model.changeLib([&](Library& library) { ::removePayment(library, payment, invoice); });
    model.archivePDF(invoice);
}

void addBillableExpenses(AppModel& model, const QUuid& draftID)
{
    std::optional<Document> draft = draftOf(model.lib(), draftID);
    if (!draft || !draft->clientID)
        return;
    QList<QUuid> ids;
    for (const Expense& expense : unbilledExpenses(model.lib(), draft->clientID))
        ids.append(expense.id);
    draft->lines.removeIf(isBlank);
    const Document stored = storedForm(model.lib(), *draft);
    // A refusal (the draft issued meanwhile) leaves the books as they were.
    ModelActions::apply(model, [&](Library& library) {
        upsert(library, stored);
        rebill(library, ids, draftID);
    });
}

void removeDraftLine(AppModel& model, const QUuid& draftID, const QUuid& lineID)
{
    std::optional<Document> draft = draftOf(model.lib(), draftID);
    if (!draft)
        return;
    std::optional<QUuid> expenseID;
    for (const Line& line : draft->lines) {
        if (line.id == lineID) {
            expenseID = line.expenseID;
            break;
        }
    }
    draft->lines.removeIf([&](const Line& line) { return line.id == lineID; });
    const Document stored = storedForm(model.lib(), *draft);
    model.changeLib([&](Library& library) {
        upsert(library, stored);
        if (!expenseID)
            return;
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            if (library.expenses.at(i).id == *expenseID) {
                library.expenses[i].rebilledInvoiceID.reset();
                return;
            }
        }
    });
}

} // namespace DocumentActions

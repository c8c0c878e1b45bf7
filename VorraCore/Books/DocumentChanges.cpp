#include "DocumentChanges.h"

#include "Books/BooksError.h"
#include "Books/DocumentIndex.h"
#include "Books/Lifecycle.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

void freeRebilledExpenses(Library& library, const QUuid& id)
{
    for (const Expense& expense : std::as_const(library.expenses)) {
        if (expense.rebilledInvoiceID == id) {
            // Detach the list only when an expense actually changes.
            for (Expense& changed : library.expenses) {
                if (changed.rebilledInvoiceID == id)
                    changed.rebilledInvoiceID.reset();
            }
            return;
        }
    }
}

QList<Line> copiedLines(const QList<Line>& lines, bool keepExpenseLinks)
{
    QList<Line> copies;
    copies.reserve(lines.size());
    for (Line line : lines) {
        line.id = QUuid::createUuid();
        if (!keepExpenseLinks)
            line.expenseID.reset();
        copies.append(std::move(line));
    }
    return copies;
}

} // namespace

void voidDocument(Library& library, const QUuid& id)
{
    const qsizetype at = documentIndex(library, id);
    if (at < 0)
        return;
    const DocState state = std::as_const(library.documents).at(at).state;
    if (state == DocState::void_)
        throw BooksError(BooksError::Kind::alreadyVoid);
    if (state == DocState::draft)
        throw BooksError(BooksError::Kind::notDraft);
    library.documents[at].state = DocState::void_;
    freeRebilledExpenses(library, id);
}

void deleteDocument(Library& library, const QUuid& id)
{
    const qsizetype at = documentIndex(library, id);
    if (at < 0)
        return;
    if (std::as_const(library.documents).at(at).state != DocState::draft)
        throw BooksError(BooksError::Kind::issuedCannotDelete);
    library.documents.removeIf([&](const Document& document) { return document.id == id; });
    freeRebilledExpenses(library, id);
}

std::optional<Document> duplicate(Library& library, const QUuid& id, const Day& on)
{
    const std::optional<Document> source = library.document(id);
    if (!source)
        return std::nullopt;
    const DocKind kind = source->kind == DocKind::creditNote ? DocKind::invoice : source->kind;
    Document copy = newDocument(library, kind, library.client(source->clientID), on);
    copy.lines = copiedLines(source->lines, false);
    copy.notes = source->notes;
    copy.terms = source->terms;
    copy.reference = source->reference;
    copy.placeOfSupply = source->placeOfSupply;
    copy.lut = source->lut;
    refreshSupply(library, copy);
    upsert(library, copy);
    return copy;
}

std::optional<Document> convertEstimate(Library& library, const QUuid& id, const Day& on)
{
    const qsizetype at = documentIndex(library, id);
    if (at < 0)
        return std::nullopt;
    const Document estimate = std::as_const(library.documents).at(at);
    if (estimate.kind != DocKind::estimate)
        return std::nullopt;
    Document invoice = newDocument(library, DocKind::invoice, library.client(estimate.clientID), on);
    invoice.lines = copiedLines(estimate.lines, true);
    invoice.notes = estimate.notes;
    invoice.reference = estimate.number ? u"Estimate "_s + *estimate.number : estimate.reference;
    invoice.placeOfSupply = estimate.placeOfSupply;
    invoice.lut = estimate.lut;
    invoice.currency = estimate.currency;
    invoice.rateMicros = estimate.rateMicros;
    refreshSupply(library, invoice);
    library.documents.append(invoice);

    Document& stored = library.documents[at];
    stored.linkedID = invoice.id;
    if (stored.state == DocState::draft || stored.state == DocState::issued)
        stored.state = DocState::accepted;
    return invoice;
}

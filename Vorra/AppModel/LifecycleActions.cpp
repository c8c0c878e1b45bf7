#include "AppModel.h"
#include "DocumentActions.h"
#include "DocumentList.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Books/DocMath.h"
#include "Books/DocumentChanges.h"
#include "Books/DocumentIndex.h"
#include "Money/MoneyFormat.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

// What is done to a document after it was drafted: voiding, deleting a draft (with Undo),
// copying, turning an estimate into an invoice, and marking an estimate's answer.

namespace {

// What deleting a draft took out of the books, to put back on Undo.
struct DeletedDraft {
    Document draft;
    qsizetype position = 0;
    QList<QUuid> billedExpenses; // the expenses it re-billed, whose marks the delete cleared
};

// Puts the draft back into the books as they are now, not as they were at the delete: a change
// made since stays. Its lines that re-bill an expense since deleted or billed elsewhere stay out,
// so no expense is billed twice.
void restore(AppModel& model, const DeletedDraft& deleted)
{
    const QUuid id = deleted.draft.id;
    OpenBooks::of(model).changeLib([&deleted, &id](Library& library) {
        if (documentIndex(library, id) >= 0)
            return;
        QSet<QUuid> billable;
        for (const QUuid& expenseID : deleted.billedExpenses)
            billable.insert(expenseID);
        QSet<QUuid> restored;
        for (qsizetype i = 0; i < library.expenses.size() && restored.size() < billable.size(); ++i) {
            const Expense& expense = library.expenses.at(i);
            if (!billable.contains(expense.id) || expense.rebilledInvoiceID || restored.contains(expense.id))
                continue;
            library.expenses[i].rebilledInvoiceID = id;
            restored.insert(expense.id);
        }
        Document draft = deleted.draft;
        draft.lines.removeIf([&](const Line& line) { return line.expenseID && !restored.contains(*line.expenseID); });
        library.documents.insert(std::min(deleted.position, library.documents.size()), draft);
    });
    Selection::of(model).setSelectedDoc(id);
}

// Which draft it was, as the list shows it: "invoice for Nandi Traders, ₹1,180.00".
QString draftInWords(const Library& library, const Document& draft)
{
    const QString party = ModelActions::partyName(library, draft);
    return ::title(draft.kind).toLower() + (party.isEmpty() ? u" with no client"_s : u" for "_s + party) + u", "_s
        + MoneyFormat::string(DocMath::total(draft), Currency::of(draft.currency));
}

} // namespace

namespace DocumentActions {

void voidDoc(AppModel& model, const QUuid& id)
{
    const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
    if (!document)
        return;
    const QString number = document->displayNumber();
    if (!model.confirm
        || !model.confirm({ u"Void "_s + number + u"?"_s,
            u"It keeps its number, is stamped VOID and drops out of every total. This can’t be undone."_s, u"Void"_s,
            Question::Risk::loses }))
        return;
    if (auto refusal = ModelActions::apply(model, [&id](Library& library) { voidDocument(library, id); })) {
        ModelActions::showError(model, *refusal);
        return;
    }
    archivePDFLater(model, id); // stamped VOID
    Toast::of(model).show(number + u" is void"_s, u"xmark.seal"_s);
}

void deleteDraft(AppModel& model, const QUuid& id)
{
    const Library& books = OpenBooks::of(model).lib();
    const qsizetype position = documentIndex(books, id);
    if (position < 0)
        return;
    DeletedDraft deleted { books.documents.at(position), position, {} };
    const quint64 revision = OpenBooks::of(model).revision();
    const qsizetype countBefore = books.documents.size();
    for (const Expense& expense : books.expenses) {
        if (expense.rebilledInvoiceID == id)
            deleted.billedExpenses.append(expense.id);
    }
    if (auto refusal = ModelActions::apply(model, [&id](Library& library) { deleteDocument(library, id); })) {
        ModelActions::showError(model, *refusal);
        return;
    }
    // The list the screen shows, less the draft, is the list after the delete.
    if (books.documents.size() == countBefore - 1)
        model.documentList().draftDeleted(revision, position);
    if (Selection::of(model).selectedDoc() == id) {
        const DocumentRows listed = model.docs();
        Selection::of(model).setSelectedDoc(listed.isEmpty() ? std::nullopt : std::optional<QUuid>(listed.first().id));
    }
    Toast::of(model).offerUndo(u"Draft deleted"_s, u"trash"_s,
        { ModelActions::undoInTheseBooks(model, [deleted](AppModel& current) { restore(current, deleted); }),
            u"Draft deleted: "_s + draftInWords(books, deleted.draft) });
}

void duplicate(AppModel& model, const QUuid& id)
{
    std::optional<Document> copy;
    OpenBooks::of(model).changeLib([&](Library& library) { copy = ::duplicate(library, id, Day::today()); });
    if (!copy)
        return;
    ScreenState::of(model).setDocKind(copy->kind);
    ScreenState::of(model).setDocFilter(DocFilter::all);
    Selection::of(model).setSelectedDoc(copy->id);
}

void convert(AppModel& model, const QUuid& id)
{
    std::optional<Document> invoice;
    OpenBooks::of(model).changeLib([&](Library& library) { invoice = convertEstimate(library, id, Day::today()); });
    if (!invoice)
        return;
    ScreenState::of(model).setDocKind(DocKind::invoice);
    ScreenState::of(model).setDocFilter(DocFilter::all);
    Selection::of(model).setSelectedDoc(invoice->id);
    Toast::of(model).show(u"Draft invoice made from the estimate"_s, u"arrow.right.doc.on.clipboard"_s);
}

void setEstimate(AppModel& model, const QUuid& id, bool accepted)
{
    if (documentIndex(OpenBooks::of(model).lib(), id) < 0)
        return;
    OpenBooks::of(model).changeLib([&](Library& library) {
        library.documents[documentIndex(library, id)].state = accepted ? DocState::accepted : DocState::declined;
    });
}

} // namespace DocumentActions

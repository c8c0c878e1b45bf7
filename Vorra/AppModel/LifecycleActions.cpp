#include "DocumentListCache.h"
#include "ModelActions.h"

#include "Books/DocumentActions.h"
#include "Books/DocumentIndex.h"

#include <QPointer>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

// What is done to a document after it was drafted: voiding, deleting a draft (with Undo),
// copying, turning an estimate into an invoice, and marking an estimate's answer.

namespace {

// What deleting a draft took out of the books, to put back on Undo.
struct DeletedDraft {
    QPointer<AppModel> model;
    QString folder; // the library the draft was deleted from
    Document draft;
    qsizetype position = 0;
    QList<QUuid> billedExpenses; // the expenses it re-billed, whose marks the delete cleared
};

// Puts the draft back into the books as they are now, not as they were at the delete: a change
// made since stays. Its lines that re-bill an expense since deleted or billed elsewhere stay out,
// so no expense is billed twice.
void restore(const DeletedDraft& deleted)
{
    AppModel* model = deleted.model;
    if (!model || model->store().folder() != deleted.folder)
        return;
    const QUuid id = deleted.draft.id;
    model->changeLib([&deleted, &id](Library& library) {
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
    model->setSelectedDoc(id);
}

} // namespace

void AppModel::voidDoc(const QUuid& id)
{
    const std::optional<Document> document = m_lib.document(id);
    if (!document)
        return;
    const QString number = document->displayNumber();
    if (!confirm
        || !confirm(u"Void "_s + number + u"?"_s,
            u"It keeps its number, is stamped VOID and drops out of every total. This can’t be undone."_s, u"Void"_s))
        return;
    if (auto refusal = ModelActions::apply(*this, [&id](Library& library) { voidDocument(library, id); })) {
        ModelActions::showError(*this, *refusal);
        return;
    }
    archivePDF(id); // stamped VOID
    m_toast->show(number + u" is void"_s, u"xmark.seal"_s);
}

void AppModel::deleteDraft(const QUuid& id)
{
    const qsizetype position = documentIndex(m_lib, id);
    if (position < 0)
        return;
    DeletedDraft deleted { this, m_store.folder(), m_lib.documents.at(position), position, {} };
    // The list as the screen shows it now, when it was worked out for these books: without the
    // draft it is the list after the delete (a draft counts in no other document's status).
    const DocumentListCache::Key shown { m_revision, m_docKind, m_docFilter, m_docSearch, Day::today() };
    const bool listKnown = m_docList->key == shown;
    const qsizetype countBefore = m_lib.documents.size();
    for (const Expense& expense : m_lib.expenses) {
        if (expense.rebilledInvoiceID == id)
            deleted.billedExpenses.append(expense.id);
    }
    if (auto refusal = ModelActions::apply(*this, [&id](Library& library) { deleteDocument(library, id); })) {
        ModelActions::showError(*this, *refusal);
        return;
    }
    if (listKnown && m_lib.documents.size() == countBefore - 1) {
        // The rows after the draft's move up one place in the books.
        const DocumentRows& shownRows = m_docList->docs;
        QList<qsizetype> kept;
        kept.reserve(shownRows.size());
        for (const qsizetype at : shownRows.indices()) {
            if (at != position)
                kept.append(at > position ? at - 1 : at);
        }
        m_docList->docs = DocumentRows(m_lib.documents, std::move(kept));
        m_docList->key->revision = m_revision;
    }
    if (m_selectedDoc == id) {
        const DocumentRows listed = docs();
        setSelectedDoc(listed.isEmpty() ? std::nullopt : std::optional<QUuid>(listed.first().id));
    }
    m_toast->show(u"Draft deleted"_s, u"trash"_s, { u"Undo"_s, [deleted] { restore(deleted); } });
}

void AppModel::duplicate(const QUuid& id)
{
    std::optional<Document> copy;
    changeLib([&](Library& library) { copy = ::duplicate(library, id, Day::today()); });
    if (!copy)
        return;
    setDocKind(copy->kind);
    setDocFilter(DocFilter::all);
    setSelectedDoc(copy->id);
}

void AppModel::convert(const QUuid& id)
{
    std::optional<Document> invoice;
    changeLib([&](Library& library) { invoice = convertEstimate(library, id, Day::today()); });
    if (!invoice)
        return;
    setDocKind(DocKind::invoice);
    setDocFilter(DocFilter::all);
    setSelectedDoc(invoice->id);
    m_toast->show(u"Draft invoice made from the estimate"_s, u"arrow.right.doc.on.clipboard"_s);
}

void AppModel::setEstimate(const QUuid& id, bool accepted)
{
    if (documentIndex(m_lib, id) < 0)
        return;
    changeLib([&](Library& library) {
        library.documents[documentIndex(library, id)].state = accepted ? DocState::accepted : DocState::declined;
    });
}

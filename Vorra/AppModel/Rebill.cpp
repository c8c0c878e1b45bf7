/*
 * Puts expenses on a client's draft invoice: it finds or makes the draft, clears its blank lines,
 * then adds the expenses through ModelActions::apply. A refusal ends in an error toast and leaves
 * the screen where it was; success opens the draft and counts the expenses in a toast.
 */
#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"

using namespace Qt::Literals::StringLiterals;

// Charging expenses paid for a client on to that client's draft invoice.

namespace DocumentActions {

void rebill(AppModel& model, const QList<QUuid>& expenses, const QUuid& client)
{
    // The first draft in the books' order is taken when the client has several.
    std::optional<QUuid> draftID;
    for (const Document& document : OpenBooks::of(model).lib().documents) {
        if (document.kind == DocKind::invoice && document.state == DocState::draft && document.clientID == client) {
            draftID = document.id;
            break;
        }
    }
    if (!draftID)
        draftID = newDocument(model, DocKind::invoice, client).id;
    const QUuid id = *draftID;

    // Lines left blank (the one a new draft starts with, say) would sit above the expenses.
    if (documentIndex(OpenBooks::of(model).lib(), id) >= 0) {
        // The index is looked up again inside the copy being edited. A line goes only if it has
        // neither name nor price, so an unnamed line priced 500 stays.
        OpenBooks::of(model).changeLib([&id](Library& library) {
            library.documents[documentIndex(library, id)].lines.removeIf(
                [](const Line& line) { return line.name.isEmpty() && line.priceMinor == 0; });
        });
    }

    if (auto refusal = ModelActions::apply(model, [&](Library& library) { ::rebill(library, expenses, id); })) {
        ModelActions::showError(model, *refusal);
        return;
    }
    ScreenState::of(model).setDocKind(DocKind::invoice);
    ScreenState::of(model).setDocFilter(DocFilter::all);
    Selection::of(model).setSelectedDoc(id);
    ScreenState::of(model).setScreen(Screen::invoices);
    const qsizetype count = expenses.size();
    Toast::of(model).show(
        u"Added "_s + QString::number(count) + u" expense"_s + (count == 1 ? u""_s : u"s"_s) + u" to the draft"_s,
        u"arrow.uturn.forward"_s);
}

} // namespace DocumentActions

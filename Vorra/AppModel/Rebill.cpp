#include "AppModel.h"
#include "DocumentActions.h"
#include "ModelActions.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"

using namespace Qt::Literals::StringLiterals;

// Charging expenses paid for a client on to that client's draft invoice.

namespace DocumentActions {

void rebill(AppModel& model, const QList<QUuid>& expenses, const QUuid& client)
{
    std::optional<QUuid> draftID;
    for (const Document& document : model.lib().documents) {
        if (document.kind == DocKind::invoice && document.state == DocState::draft && document.clientID == client) {
            draftID = document.id;
            break;
        }
    }
    if (!draftID)
        draftID = newDocument(model, DocKind::invoice, client).id;
    const QUuid id = *draftID;

    // Lines left blank (the one a new draft starts with, say) would sit above the expenses.
    if (documentIndex(model.lib(), id) >= 0) {
        model.changeLib([&id](Library& library) {
            library.documents[documentIndex(library, id)].lines.removeIf(
                [](const Line& line) { return line.name.isEmpty() && line.priceMinor == 0; });
        });
    }

    if (auto refusal = ModelActions::apply(model, [&](Library& library) { ::rebill(library, expenses, id); })) {
        ModelActions::showError(model, *refusal);
        return;
    }
    model.setDocKind(DocKind::invoice);
    model.setDocFilter(DocFilter::all);
    model.setSelectedDoc(id);
    model.setScreen(Screen::invoices);
    const qsizetype count = expenses.size();
    model.toast().show(
        u"Added "_s + QString::number(count) + u" expense"_s + (count == 1 ? u""_s : u"s"_s) + u" to the draft"_s,
        u"arrow.uturn.forward"_s);
}

} // namespace DocumentActions

#include "AppModel.h"
#include "ModelActions.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"

using namespace Qt::Literals::StringLiterals;

// Charging expenses paid for a client on to that client's draft invoice.

void AppModel::rebill(const QList<QUuid>& expenses, const QUuid& client)
{
    std::optional<QUuid> draftID;
    for (const Document& document : m_lib.documents) {
        if (document.kind == DocKind::invoice && document.state == DocState::draft && document.clientID == client) {
            draftID = document.id;
            break;
        }
    }
    if (!draftID)
        draftID = newDocument(DocKind::invoice, client).id;
    const QUuid id = *draftID;

    // Lines left blank (the one a new draft starts with, say) would sit above the expenses.
    if (documentIndex(m_lib, id) >= 0) {
        changeLib([&id](Library& library) {
            library.documents[documentIndex(library, id)].lines.removeIf(
                [](const Line& line) { return line.name.isEmpty() && line.priceMinor == 0; });
        });
    }

    if (auto refusal = ModelActions::apply(*this, [&](Library& library) { ::rebill(library, expenses, id); })) {
        ModelActions::showError(*this, *refusal);
        return;
    }
    setDocKind(DocKind::invoice);
    setDocFilter(DocFilter::all);
    setSelectedDoc(id);
    setScreen(Screen::invoices);
    const qsizetype count = expenses.size();
    m_toast->show(
        u"Added "_s + QString::number(count) + u" expense"_s + (count == 1 ? u""_s : u"s"_s) + u" to the draft"_s,
        u"arrow.uturn.forward"_s);
}

#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Books/DocumentStatus.h"
#include "Books/Payments.h"

using namespace Qt::Literals::StringLiterals;

// The two actions of the payment and credit-note sheets: each returns the books' refusal for the
// sheet to show in place, and nothing on success.

namespace DocumentActions {

std::optional<QString> recordPayment(AppModel& model, const Payment& payment, const QUuid& invoice)
{
    if (auto refusal
        = ModelActions::apply(model, [&](Library& library) { ::recordPayment(library, payment, invoice); }))
        return refusal;
    archivePDFLater(model, invoice); // the PDF shows what is paid
    const std::optional<Document> paid = OpenBooks::of(model).lib().document(invoice);
    if (paid && status(OpenBooks::of(model).lib(), *paid, Day::today()) == DocStatus::paid)
        Toast::of(model).show(paid->displayNumber() + u" is paid in full"_s, u"banknote"_s);
    else
        Toast::of(model).show(u"Payment recorded"_s, u"banknote"_s);
    return std::nullopt;
}

std::optional<QString> creditNote(
    AppModel& model, const QUuid& invoice, std::optional<qint64> amount, const QString& reason)
{
    Document note;
    if (auto refusal = ModelActions::apply(
            model, [&](Library& library) { note = newCreditNote(library, invoice, amount, reason, Day::today()); }))
        return refusal;
    ScreenState::of(model).setDocKind(DocKind::creditNote);
    ScreenState::of(model).setDocFilter(DocFilter::all);
    Selection::of(model).setSelectedDoc(note.id);
    return std::nullopt;
}

} // namespace DocumentActions

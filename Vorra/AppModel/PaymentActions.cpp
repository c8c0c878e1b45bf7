#include "AppModel.h"
#include "ModelActions.h"

#include "Books/DocumentStatus.h"
#include "Books/Payments.h"

using namespace Qt::Literals::StringLiterals;

// The two actions of the payment and credit-note sheets: each returns the books' refusal for the
// sheet to show in place, and nothing on success.

std::optional<QString> AppModel::recordPayment(const Payment& payment, const QUuid& invoice)
{
    if (auto refusal
        = ModelActions::apply(*this, [&](Library& library) { ::recordPayment(library, payment, invoice); }))
        return refusal;
    archivePDF(invoice); // the PDF shows what is paid
    const std::optional<Document> paid = m_lib.document(invoice);
    if (paid && status(m_lib, *paid, Day::today()) == DocStatus::paid)
        m_toast->show(paid->displayNumber() + u" is paid in full"_s, u"banknote"_s);
    else
        m_toast->show(u"Payment recorded"_s, u"banknote"_s);
    return std::nullopt;
}

std::optional<QString> AppModel::creditNote(const QUuid& invoice, std::optional<qint64> amount, const QString& reason)
{
    Document note;
    if (auto refusal = ModelActions::apply(
            *this, [&](Library& library) { note = newCreditNote(library, invoice, amount, reason, Day::today()); }))
        return refusal;
    setDocKind(DocKind::creditNote);
    setDocFilter(DocFilter::all);
    setSelectedDoc(note.id);
    return std::nullopt;
}

#include "AppModel.h"
#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "Books/Lifecycle.h"
#include "InvoicePDF/InvoicePDF.h"
#include "PDFArchive.h"
#include "Reports/GSTR1.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Issuing drafts and the documents' PDFs: rendered, archived in the library, saved elsewhere.

namespace {

// The document's PDF as the books, the logo and the day stand now.
PDFArchive::Request archiveRequest(const AppModel& model, const QUuid& id)
{
    return { OpenBooks::of(model).lib(), OpenBooks::of(model).store(), model.logo(), Day::today(), id };
}

// Whether the GST return takes the buyer of the issued document as one without a GSTIN, though the
// document names a tax ID.
bool invalidGSTINOfIssued(const Library& library, const QUuid& id)
{
    const std::optional<Document> document = library.document(id);
    if (!document || library.business.regime != TaxRegime::gstIndia)
        return false;
    const std::optional<Client> client = library.client(document->clientID);
    return GSTR1::invalidGSTINOf(*document, client ? &*client : nullptr).has_value();
}

} // namespace

namespace DocumentActions {

QString pdfName(const AppModel& model, const Document& document)
{
    return InvoicePDF::fileName(document, ModelActions::partyName(OpenBooks::of(model).lib(), document));
}

std::optional<QByteArray> pdfData(const AppModel& model, const QUuid& id)
{
    const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
    if (!document)
        return std::nullopt;
    return pdfData(model, *document);
}

QByteArray pdfData(const AppModel& model, const Document& document)
{
    return InvoicePDF::render(document, OpenBooks::of(model).lib(), model.logo(), Day::today());
}

std::optional<QString> archivePDF(AppModel& model, const QUuid& id)
{
    // After the PDFs asked for before, which would otherwise overwrite this one.
    model.pdfArchive().waitForPending();
    return PDFArchive::write(archiveRequest(model, id));
}

void archivePDFLater(AppModel& model, const QUuid& id)
{
    model.pdfArchive().writeLater(archiveRequest(model, id));
}

void issue(AppModel& model, const QUuid& id)
{
    std::optional<Day> date;
    if (const std::optional<Document> document = OpenBooks::of(model).lib().document(id))
        date = document->issueDate;
    QString number;
    if (const auto refusal
        = ModelActions::apply(model, [&](Library& library) { number = ::issue(library, id, date); })) {
        ModelActions::showError(model, *refusal);
        return;
    }
    archivePDFLater(model, id);
    if (invalidGSTINOfIssued(OpenBooks::of(model).lib(), id)) {
        Toast::of(model).show(u"Issued "_s + number
                + u". The client\u2019s GSTIN isn\u2019t valid, so the GST return counts this as a sale to a buyer without one."_s,
            u"exclamationmark.triangle"_s);
        return;
    }
    Toast::of(model).show(u"Issued "_s + number, u"checkmark.seal"_s);
}

void savePDF(AppModel& model, const QUuid& id)
{
    const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
    if (!document)
        return;
    if (!model.pickSaveURL)
        return;
    const std::optional<QString> path = model.pickSaveURL(pdfName(model, *document), { FileType::pdf() });
    if (!path || path->isEmpty())
        return;
    // Rendered after the panel closes, from the books as they are then.
    const std::optional<QByteArray> data = pdfData(model, id);
    if (!data)
        return;
    try {
        writeFileAtomically(*path, *data);
    } catch (const FileError& error) {
        ModelActions::showError(model, u"Couldn’t save: "_s + error.description());
        return;
    }
    Toast::of(model).show(u"Saved "_s + QFileInfo(*path).fileName(), u"arrow.down.doc"_s);
}

} // namespace DocumentActions

#include "AppModel.h"
#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "Books/Lifecycle.h"
#include "InvoicePDF/InvoicePDF.h"
#include "LibraryStore/FolderOps.h"
#include "PDFCanvas/ImageFile.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QFileInfo>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

// Issuing drafts and the documents' PDFs: rendered, archived in the library, saved elsewhere.

namespace {

QString withSlashesAsDashes(QString number)
{
    number.replace(u'/', u'-');
    return number;
}

// The name the document's PDF is archived under. Two documents whose file names come out the same
// (INV/1 and INV-1 of one client, say) would overwrite each other's archive: the later of them in
// the books gets " 2" before ".pdf", the next " 3", and so on, the same name on every archive.
QString archiveName(const Library& library, const Document& document)
{
    const QString name = InvoicePDF::fileName(document, ModelActions::partyName(library, document));
    const QString number = withSlashesAsDashes(document.displayNumber());
    const QString label = library.fy(document.issueDate).label();
    qint64 earlier = 0;
    for (const Document& other : library.documents) {
        if (other.id == document.id)
            break;
        // The cheap tests first: most documents differ in kind or in the length of their number.
        if (other.state == DocState::draft || other.kind != document.kind
            || other.number.has_value() != document.number.has_value())
            continue;
        if (other.number
            && (other.number->size() != document.number->size() || withSlashesAsDashes(*other.number) != number))
            continue;
        if (library.fy(other.issueDate).label() != label
            || InvoicePDF::fileName(other, ModelActions::partyName(library, other)) != name)
            continue;
        ++earlier;
    }
    if (earlier == 0)
        return name;
    return name.chopped(4) + u' ' + QString::number(earlier + 1) + u".pdf"_s;
}

QString resolved(const QString& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(FolderOps::fsPath(path), error);
    return error ? QString() : FolderOps::qtPath(real);
}

// Whether writing the file goes where its name says: the year's folder is the library's own
// "Invoices/<year>" with no link on the way out of the library folder, and the name is free or a
// plain file (never a link, which the write would follow).
bool staysInLibrary(const LibraryStore& store, const QString& label, const QString& path)
{
    const QString library = resolved(store.folder());
    if (library.isEmpty() || resolved(QFileInfo(path).path()) != library + u"/Invoices/"_s + label)
        return false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FolderOps::fsPath(path), error);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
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
    const Library& books = OpenBooks::of(model).lib();
    const std::optional<Document> document = books.document(id);
    if (!document || document->state == DocState::draft)
        return std::nullopt;
    const std::optional<QByteArray> data = pdfData(model, id);
    if (!data)
        return std::nullopt;
    const LibraryStore& store = OpenBooks::of(model).store();
    const QString label = books.fy(document->issueDate).label();
    const QString folder = store.invoicesFolder() + u'/' + label;
    FolderOps::makeFolder(folder); // a failure shows in the write
    const QString path = folder + u'/' + archiveName(books, *document);
    if (!staysInLibrary(store, label, path))
        return std::nullopt;
    try {
        writeFileAtomically(path, *data);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return path;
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
    archivePDF(model, id);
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

#include "PDFArchive.h"

#include "ModelActions.h"

#include "InvoicePDF/InvoicePDF.h"
#include "LibraryStore/FolderOps.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QFileInfo>
#include <QThreadPool>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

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
    const QString library = resolved(store.location());
    if (library.isEmpty() || resolved(QFileInfo(path).path()) != library + u"/Invoices/"_s + label)
        return false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FolderOps::fsPath(path), error);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

} // namespace

PDFArchive::PDFArchive()
    : m_worker(std::make_unique<QThreadPool>())
{
    // One thread keeps the PDFs in the order asked; a low priority keeps it out of the window's way.
    // It is kept for the next PDF: a thread's first text is laid out with fonts matched afresh.
    m_worker->setMaxThreadCount(1);
    m_worker->setThreadPriority(QThread::LowPriority);
    m_worker->setExpiryTimeout(-1);
}

PDFArchive::~PDFArchive()
{
    waitForPending();
}

void PDFArchive::writeLater(Request request)
{
    {
        const QMutexLocker lock(&m_pending->mutex);
        ++m_pending->count;
    }
    m_worker->start([request = std::move(request), pending = m_pending] {
        write(request);
        const QMutexLocker lock(&pending->mutex);
        if (--pending->count == 0)
            pending->none.wakeAll();
    });
}

void PDFArchive::waitForPending()
{
    const QMutexLocker lock(&m_pending->mutex);
    while (m_pending->count > 0)
        m_pending->none.wait(&m_pending->mutex);
}

std::optional<QString> PDFArchive::write(const Request& request)
{
    const Library& books = request.books;
    const std::optional<Document> document = books.document(request.document);
    if (!document || document->state == DocState::draft)
        return std::nullopt;
    const QByteArray data = InvoicePDF::render(*document, books, request.logo, request.today);
    const LibraryStore& store = request.store;
    const QString label = books.fy(document->issueDate).label();
    const QString folder = store.invoicesFolder() + u'/' + label;
    // Within the library folder the books were opened from, never a folder made again where it was.
    try {
        store.prepare();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    FolderOps::makeFolder(folder); // a failure shows in the write
    const QString path = folder + u'/' + archiveName(books, *document);
    if (!staysInLibrary(store, label, path))
        return std::nullopt;
    try {
        writeFileAtomically(path, data);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return path;
}

#include "AppModel.h"
#include "LeavingBooks.h"

#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleLogo.h"
#include "Fixtures/SampleReceipts.h"
#include "PDFCanvas/ImageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
// The file that marks a folder as sample books this program built, and so free to rebuild.
const QString kSampleMarker = u".vorra-sample"_s;

// Empties the place of the sample books: true when nothing is there or it holds sample books that
// were built here; anything else (a folder of the user's, a file, a link) stays as it is.
bool clearSampleFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir() || !QFileInfo(QDir(folder).filePath(kSampleMarker)).isFile())
        return false;
    QDir(folder).removeRecursively();
    return true;
}

void markAsSample(const QString& folder)
{
    QFile marker(QDir(folder).filePath(kSampleMarker));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("Sample books made by Vorra; opening the sample books again rebuilds this folder.\n");
}
} // namespace

void AppModel::attachSampleReceipts(Library& library, const LibraryStore& store)
{
    Fixtures::attachSampleReceipts(library, store);
}

void AppModel::openSample()
{
    if (!saveBeforeLeaving(*this))
        return;
    const QString folder = sampleFolder();
    if (!clearSampleFolder(folder)) {
        m_toast->show(u"A folder named “Sample books” is in the way."_s, u"exclamationmark.triangle"_s);
        return;
    }
    const LibraryStore sample(folder);
    try {
        sample.prepare();
    } catch (const std::exception&) {
        // What cannot be written below is left out; the load then shows what is there.
    }
    markAsSample(folder);

    Library books = Fixtures::demoLibrary(Day::today());
    if (const std::optional<QImage> logo = Fixtures::logoImage()) {
        const QString path = QDir(sample.assetsFolder()).filePath(u"logo.png"_s);
        try {
            ImageFile::writePNG(*logo, path);
        } catch (const std::exception&) {
            // The books still name the logo; the invoices then show none.
        }
        books.business.logoFile = sample.relative(path);
    }
    attachSampleReceipts(books, sample);
    try {
        sample.save(books);
    } catch (const std::exception&) {
        // Loading finds no library file and shows new books in the sample folder.
    }

    if (!m_books.m_isSample && m_disk.lock.holds(m_books.m_store.folder())) {
        // The user's own books stay this program's while the sample books are shown: a launch
        // on them hands its files here, and no other program opens them meanwhile.
        m_ownBooks = std::move(m_disk.lock);
        m_ownStore = m_books.m_store;
    }
    m_books.setIsSample(true);
    load(folder);
    m_screenState.setSheet(std::nullopt);
    m_screenState.setScreen(Screen::vorra);
}

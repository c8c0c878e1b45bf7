#include "SampleReceipts.h"

#include "LibraryStore/PrivateFolder.h"
#include "PDFCanvas/ImageFile.h"
#include "TestReceipts.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

qsizetype firstExpenseOf(const Library& library, QStringView vendor)
{
    for (qsizetype i = 0; i < library.expenses.size(); ++i) {
        if (library.expenses.at(i).vendor == vendor)
            return i;
    }
    return -1;
}

void attach(Library& library, const LibraryStore& store, QStringView vendor, const ReceiptSpec& spec)
{
    const qsizetype at = firstExpenseOf(library, vendor);
    if (at < 0)
        return;
    const std::optional<QImage> picture = receiptImage(spec, 300);
    if (!picture)
        return;
    try {
        // A folder of our own, so that no one else's file can stand in for the picture.
        const PrivateFolder scratch;
        const QString file = scratch.path() + u'/' + LibraryStore::slug(vendor.toString()) + u".png"_s;
        ImageFile::writePNG(*picture, file);
        const Expense& expense = library.expenses.at(at);
        const Attachment filed = store.importReceipt(file, expense.date, vendor.toString());
        library.expenses[at].attachments = { filed };
    } catch (const std::exception&) {
        // This receipt is left out; the sample books open without it.
    }
}

} // namespace

void attachSampleReceipts(Library& library, const LibraryStore& store)
{
    attach(library, store, cafeVendor, cafeReceipt());
    attach(library, store, hardwareVendor, hardwareReceipt());
}

} // namespace Fixtures

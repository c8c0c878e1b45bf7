#pragma once

#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"
#include "Money/Day.h"
#include "Reports/IncomeBasis.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Exporter {

// What one year-end bundle wrote.
struct BundleResult {
    QString folder; // the bundle folder made
    std::optional<QString> zip; // the archive beside it, when one was asked for and made
    QStringList files; // the names at the top of the folder, in writing order: seven tables, "README.txt"
    qint64 invoicePDFs = 0;
    qint64 receipts = 0;
    // The original names of the year's attachments whose files are not in the library folder (or
    // whose stored path leads outside it), in the order met, repeats kept.
    QStringList missingReceipts;

    bool operator==(const BundleResult&) const = default;
};

// How far a bundle has got: `done` of `total` steps (one per receipt, table, PDF and the summary,
// and as many again for the archive when one is made). `done` only grows and ends at `total`.
using BundleProgress = std::function<void(qint64 done, qint64 total)>;

// Writes everything an accountant asks for about one financial year into a new folder inside
// `into`: "Receipts" with a copy of each of the year's receipt files named by date, vendor and
// amount; the seven tables; "Invoices" with the PDF of every invoice and credit note of the year
// (void ones too, drafts never); and "README.txt" with the year's figures. With `makeZip` the folder
// is also packed into a .zip beside it; an archive that cannot be made is not an error. A receipt
// file that is missing is listed, not fatal. Throws FileError when a folder or file cannot be made;
// what was written until then stays.
BundleResult yearEndBundle(const Library& library, const LibraryStore& store, const FinancialYear& fy,
    IncomeBasis basis, const QString& into, bool makeZip, const std::optional<QImage>& logo,
    const BundleProgress& progress = {});

} // namespace Exporter

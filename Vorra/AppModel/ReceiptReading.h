#pragma once

#include "LibraryStore/FiledReceipts.h"
#include "Models/Enumerations.h"
#include "Money/Day.h"
#include "PDFReading/BoundedPDF.h"
#include "PDFReading/RefusedPDFs.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppModel;

// What reading one receipt file gave: the result, or why there is none.
struct ReceiptRead {
    std::optional<ReceiptScanner::Result> result;
    std::optional<ReceiptReader::ReadError> problem;
};

// Where a receipt file was found among the files filed.
struct ReceiptLook {
    QStringList filedAs; // the filed files of the same bytes, by their stored paths
    qsizetype knownFiled = 0; // how many filed files were known when it was looked for among them
};

// The reading of receipt files, each on a worker, where it touches nothing but the file, the files
// filed in the library folder and the PDFs remembered as refused beside the books.
namespace ReceiptReading {

// What was read. A PDF refused before by what it holds is read again only when `refusedBefore` says so.
ReceiptRead read(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    BoundedPDF::RefusedBefore refusedBefore);
// Looks for the file among those filed in the books' folder, by the digest of its bytes, read only
// when a filed file has its size.
ReceiptLook look(const QString& path, std::shared_ptr<FiledReceipts> filed);

// Moves the model's count of receipt files being read, on the main thread, as reads start and end.
void countReading(AppModel& model, int delta);

} // namespace ReceiptReading

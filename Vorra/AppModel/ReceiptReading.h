#pragma once

#include "LibraryStore/FiledReceipts.h"
#include "Models/Enumerations.h"
#include "Models/Expense.h"
#include "Models/RecordList.h"
#include "Money/Day.h"
#include "PDFReading/BoundedPDF.h"
#include "PDFReading/RefusedPDFs.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class AppModel;

// What reading one receipt file gave: the result, or why there is none. A file found among those
// filed already, in an expense that holds it, is not read: it comes back with where it is filed.
struct ReceiptRead {
    std::optional<ReceiptScanner::Result> result;
    std::optional<ReceiptReader::ReadError> problem;
    QStringList filedAs; // the filed files of the same bytes, by their stored paths
    qsizetype knownFiled = 0; // how many filed files were known when it was looked for among them
    bool unreadAsFiled = false; // not read, as an expense held it
};

// The reading of receipt files, each on a worker, where it touches nothing but the file, the files
// filed in the library folder and the PDFs remembered as refused beside the books.
namespace ReceiptReading {

// What was read. A PDF refused before by what it holds is read again only when `refusedBefore` says so.
ReceiptRead read(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    BoundedPDF::RefusedBefore refusedBefore);
// Looks for the file among those filed in the books' folder (by the digest of its bytes, read only when a filed
// file has its size), and reads it unless an expense of the books as they were (`expenses`) holds it already.
ReceiptRead lookAndRead(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    std::shared_ptr<FiledReceipts> filed, const RecordList<Expense>& expenses, const std::optional<QUuid>& into);

// The expense that holds one of the filed files (stored paths): a file dropped on an expense that
// is still there is filed with it, as the person asked, unless that expense holds it already; any
// other file would make an expense, so any expense holding it counts. The first, in the books' order.
std::optional<QUuid> holderOf(
    const RecordList<Expense>& expenses, const QStringList& paths, const std::optional<QUuid>& into);

// Moves the model's count of receipt files being read, on the main thread, as reads start and end.
void countReading(AppModel& model, int delta);

} // namespace ReceiptReading

#pragma once

#include "Arrival.h"

#include "Models/Library.h"

#include <QFuture>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class AppModel;

// Receipt files into the model's books: read one at a time off the main thread (the model's
// scanning() counts the files being read), filed into the library and stored as expenses.
namespace ReceiptIntake {

// Files each receipt file, reading one at a time off the main thread; the future finishes when
// every file is done and told of, in one message (Arrivals). Without an expense each file becomes a
// new expense. Receipts are filed only into the user's own books: over the sample books, new
// expenses are made back in the user's books, and a receipt for a sample expense is refused.
// A file the books hold already, byte for byte, is neither read nor filed again: the run shows the
// expense that holds it and says so. Only a file dropped on an expense that does not hold it is
// filed with that expense, as the person asked.
// The run shows the expense it made or found last as `arrival` allows (ArrivalMoment); its message
// offers to show it otherwise.
QFuture<void> addReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into = std::nullopt,
    Arrival arrival = Arrival::asked);
// Files the receipts as addReceipts does, noting what became of each in the files' report and
// telling nothing.
QFuture<void> fileReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
    const std::shared_ptr<Arrivals>& arrivals);
// Asks for receipt files and files them (into the expense, when one is given).
void chooseReceipts(AppModel& model, const std::optional<QUuid>& into = std::nullopt);
// Reads the expense's first receipt file again and fills the expense from it: also a PDF remembered
// as refused is read once more, and forgotten as refused once it is read.
QFuture<void> rescan(AppModel& model, const QUuid& expense);
// Takes the file off the expense and moves it into "Removed", unless the books still name it.
void removeAttachment(AppModel& model, const Attachment& attachment, const QUuid& expense);

} // namespace ReceiptIntake

#pragma once

#include "ArrivalReport.h"
#include "ReceiptReading.h"

#include "LibraryStore/FiledReceipts.h"
#include "Models/Expense.h"
#include "Money/Day.h"

#include <QString>
#include <QUuid>

#include <optional>

class AppModel;

// A receipt file read into the books, on the main thread: its expense made or filled, its file
// copied into the library folder, the expense stored.
namespace ReceiptFiling {

// "Lotus Paper Mart · ₹1,180.00 · 12 Mar": an expense as the intake's messages name it.
QString slipOf(const Expense& expense);

// Makes the file's expense from what was read (on `today` when no date was), or fills the expense
// it was dropped on while that is there, copies the file (or the files an e-mail held) into the
// library folder, notes each copy among the filed receipts and stores the expense. A file the
// folder refuses is left out: what was read stays in the expense, and the report says why.
void file(AppModel& model, const QString& path, const ReceiptRead& read, const std::optional<QUuid>& into,
    const Day& today, FiledReceipts& filed, ArrivalReport& report);

} // namespace ReceiptFiling

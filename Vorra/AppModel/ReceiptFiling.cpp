/*
 * Turns one read receipt file into an expense, or adds it to an existing one. The guess fills the
 * expense, its claim wait is settled or begun, the files are copied into the library folder, and
 * only then is the expense written to the books, so that the stored record already carries its
 * attachments. The report is told last, with the outcome that fits.
 */
#include "ReceiptFiling.h"

#include "AppModel.h"
#include "ClaimWait.h"
#include "OpenBooks.h"
#include "ReceiptFill.h"

#include "Books/Expenses.h"
#include "Money/MoneyFormat.h"
#include "Support/UserError.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Copies what the read gave into the library folder, each copy onto the expense. Why the first copy
// refused was refused; absent when every file was copied.
std::optional<QString> copyInto(AppModel& model, Expense& expense, const QString& path, const ReceiptRead& read)
{
    // Without a result, the original file stands in as the only one; having no data, it goes
    // through importReceipt rather than writeAttachment.
    const QList<ReceiptScanner::File> files = read.result
        ? read.result->files
        : QList<ReceiptScanner::File> { { QFileInfo(path).fileName(), std::nullopt, path } };
    std::optional<QString> refusal;
    // A file that fails does not stop the ones after it, and the first failure's text is the one
    // returned.
    for (const ReceiptScanner::File& file : files) {
        try {
            const LibraryStore::NamedPath named = OpenBooks::of(model).namedReceipts();
            expense.attachments.append(file.data
                    ? OpenBooks::of(model).store().writeAttachment(*file.data, file.name, expense.date, named)
                    : OpenBooks::of(model).store().importReceipt(
                        file.url.value_or(path), expense.date, expense.vendor, named));
        } catch (const std::exception& error) {
            if (!refusal)
                refusal = UserError::textOf(error);
        }
    }
    return refusal;
}

} // namespace

namespace ReceiptFiling {

QString slipOf(const Expense& expense)
{
    return (expense.vendor.isEmpty() ? u"receipt"_s : expense.vendor) + u" \u00B7 "_s
        + MoneyFormat::string(expense.amount, Currency::of(expense.currency)) + u" \u00B7 "_s
        + expense.date.formatted(u"d MMM");
}

void file(AppModel& model, const QString& path, const ReceiptRead& read, const std::optional<QUuid>& into,
    const Day& today, FiledReceipts& filed, ArrivalReport& report)
{
    const ReceiptGuess guess = read.result ? read.result->guess : ReceiptGuess();
    // An id whose expense is no longer in the books gives no target, so the receipt makes a new
    // expense instead.
    const std::optional<Expense> target = into ? OpenBooks::of(model).lib().expense(*into) : std::nullopt;
    Expense expense = target ? ReceiptFill::filled(OpenBooks::of(model).lib(), *target, guess)
                             : ReceiptFill::newExpense(OpenBooks::of(model).lib(), guess, today);
    if (target)
        ClaimWait::settle(model, target, expense);
    else
        ClaimWait::begin(model, expense);
    // Marks where the new attachments begin, so only those are added to the filed receipts: with 2
    // already there and 1 copied, just index 2 is added.
    const qsizetype attached = expense.attachments.size();
    const std::optional<QString> refusal = copyInto(model, expense, path, read);
    for (qsizetype index = attached; index < expense.attachments.size(); ++index)
        filed.add(expense.attachments.at(index).path);
    // Written even when a copy was refused, so what was read from the receipt is not lost.
    OpenBooks::of(model).changeLib([&expense](Library& lib) { upsert(lib, expense); });

    const QString name = QFileInfo(path).fileName();
    if (refusal) {
        // The refusal is the last word about the file: what was read is kept in the expense, but
        // nothing was filed.
        report.notCopied(name, *refusal, expense.id);
    } else if (guess.foundAnything()) {
        report.read(slipOf(expense), expense.id);
    } else {
        // The kind of reading problem goes along if there was one; a file read without trouble
        // that gave no guess is reported without a kind.
        report.filedUnread(
            name, read.problem ? std::optional<ArrivalReport::Unread>(read.problem->kind()) : std::nullopt, expense.id);
    }
}

} // namespace ReceiptFiling

#include "ReceiptIntake.h"

#include "AppModel.h"
#include "ExpenseActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ReceiptFill.h"
#include "ReceiptReading.h"
#include "Toast.h"
#include "WhenDone.h"

#include "Money/MoneyFormat.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

// An expense's receipt read again, as the person asks: what it gives replaces what the expense
// holds, and Undo puts that back.

namespace {

// Whether the reader said why it gave nothing of a file read again, beyond that it could not open
// it (a file read again may simply be gone) or found no text on it.
bool toldWhyUnread(const ReceiptRead& read)
{
    if (!read.problem)
        return false;
    switch (read.problem->kind()) {
    case ReceiptReader::ReadError::Kind::unreadable:
    case ReceiptReader::ReadError::Kind::empty:
        return false;
    case ReceiptReader::ReadError::Kind::tooComplex:
    case ReceiptReader::ReadError::Kind::notAnEmail:
    case ReceiptReader::ReadError::Kind::tooLarge:
    case ReceiptReader::ReadError::Kind::noReader:
        return true;
    }
    return false;
}

// Fills the expense again from what was read, with an Undo; or says why nothing was.
void refill(AppModel& model, const QUuid& id, const ReceiptRead& read)
{
    const std::optional<Expense> current = OpenBooks::of(model).lib().expense(id);
    if (!read.result || !read.result->guess.foundAnything() || !current) {
        Toast::of(model).show(
            toldWhyUnread(read) ? read.problem->errorDescription() : u"No text Vorra could use on that receipt"_s,
            u"text.magnifyingglass"_s);
        return;
    }
    const ReceiptGuess& guess = read.result->guess;
    const Expense refilled = ReceiptFill::refilled(OpenBooks::of(model).lib(), *current, guess);
    // A tax read comes with the split read, which stays as the receipt gives it.
    ExpenseActions::update(model, refilled,
        guess.tax ? ExpenseActions::SplitSource::readFromReceipt : ExpenseActions::SplitSource::asBefore);
    // What the reading replaced comes back with Undo, while the expense is as it left it.
    const std::optional<Expense> afterReading = OpenBooks::of(model).lib().expense(id);
    auto undo = ModelActions::undoInTheseBooks(model, [before = *current, afterReading](AppModel& books) {
        if (OpenBooks::of(books).lib().expense(before.id) == afterReading)
            ExpenseActions::update(books, before);
    });
    Toast::of(model).offerUndo(u"Read "_s + refilled.vendor + u" \u00B7 "_s
            + MoneyFormat::string(refilled.amount, Currency::of(refilled.currency)),
        u"doc.text.viewfinder"_s, { std::move(undo) });
}

} // namespace

namespace ReceiptIntake {

QFuture<void> rescan(AppModel& model, const QUuid& id)
{
    const std::optional<Expense> expense = OpenBooks::of(model).lib().expense(id);
    if (!expense || expense->attachments.isEmpty())
        return QtFuture::makeReadyFuture();
    if (OpenBooks::of(model).readOnly()) {
        ModelActions::showError(model, OpenBooks::of(model).readOnlyReason());
        return QtFuture::makeReadyFuture();
    }
    const std::optional<QString> path = OpenBooks::of(model).store().url(expense->attachments.first());
    ReceiptReading::countReading(model, 1);
    // A stored path that could lead outside the library folder is read as a missing file. A file
    // refused before is read once more: the person asks for it, and the machine may have been
    // busier then than what the file holds explains.
    const QFuture<ReceiptRead> read = path
        ? QtConcurrent::run(ReceiptReading::read, *path, OpenBooks::of(model).lib().business.receiptDateOrder,
            Day::today(), OpenBooks::of(model).refusedPDFs(), BoundedPDF::RefusedBefore::readAgain)
        : QtFuture::makeReadyFuture(ReceiptRead());
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenDone(read, &model, [model = &model, id, done](const ReceiptRead& result) {
        ReceiptReading::countReading(*model, -1);
        refill(*model, id, result);
        done->finish();
    });
    return done->future();
}

} // namespace ReceiptIntake

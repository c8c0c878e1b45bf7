#include "ReceiptIntake.h"

#include "AppModel.h"
#include "Arrival.h"
#include "ClaimWait.h"
#include "ExpenseActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ReceiptFill.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"
#include "WhenDone.h"

#include "Books/Expenses.h"
#include "Money/MoneyFormat.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"
#include "Support/UserError.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

// Receipt files become expenses one at a time: each is read on a worker, and what was read is
// filed and stored back on the main thread, where the next read starts.

namespace {
const QString kWarning = u"exclamationmark.triangle"_s;
const QString kReceipt = u"doc.text.viewfinder"_s;

// The receipt reads move the model's count of files being read as each starts and ends.
void addScanning(AppModel& model, int delta)
{
    ScreenState& screens = ScreenState::of(model);
    screens.setScanning(screens.scanning() + delta);
}

// What reading one file gave: the result, or why there is none. A file found among those filed
// already, in an expense that holds it, is not read: it comes back with where it is filed.
struct Read {
    std::optional<ReceiptScanner::Result> result;
    std::optional<ReceiptReader::ReadError> problem;
    QStringList filedAs; // the filed files of the same bytes, by their stored paths
    qsizetype knownFiled = 0; // how many filed files were known when it was looked for among them
    bool unreadAsFiled = false; // not read, as an expense held it
};

// The expense that holds one of the filed files (stored paths): a file dropped on an expense that
// is still there is filed with it, as the person asked, unless that expense holds it already; any
// other file would make an expense, so any expense holding it counts. The first, in the books' order.
std::optional<QUuid> holderOf(
    const RecordList<Expense>& expenses, const QStringList& paths, const std::optional<QUuid>& into)
{
    if (paths.isEmpty())
        return std::nullopt;
    const auto holds = [&paths](const Expense& expense) {
        return std::any_of(expense.attachments.cbegin(), expense.attachments.cend(),
            [&paths](const Attachment& attachment) { return paths.contains(attachment.path); });
    };
    std::optional<QUuid> first;
    for (const Expense& expense : expenses) {
        if (into && expense.id == *into)
            return holds(expense) ? std::optional<QUuid>(expense.id) : std::nullopt;
        if (!first && holds(expense))
            first = expense.id;
    }
    return first;
}

// Runs on a worker and touches nothing but the file, and the refusals remembered beside the books.
Read readReceipt(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    BoundedPDF::RefusedBefore refusedBefore)
{
    BoundedPDF::Limits limits;
    limits.refused = std::move(refused);
    limits.refusedBefore = refusedBefore;
    try {
        return { ReceiptScanner::scan(path, order, today, limits), std::nullopt };
    } catch (const ReceiptReader::ReadError& error) {
        return { std::nullopt, error };
    } catch (...) {
        return {};
    }
}

// Runs on a worker: looks for the file among those filed in the books' folder (only files of its
// size are read), and reads it unless an expense of the books as they were holds it already.
Read readUnlessFiled(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    std::shared_ptr<FiledReceipts> filed, const RecordList<Expense>& expenses, const std::optional<QUuid>& into)
{
    const qsizetype known = filed->known();
    const QStringList filedAs = filed->sameAs(path);
    if (holderOf(expenses, filedAs, into))
        return { std::nullopt, std::nullopt, filedAs, known, true };
    Read read = readReceipt(path, order, today, std::move(refused), BoundedPDF::RefusedBefore::refuse);
    read.filedAs = filedAs;
    read.knownFiled = known;
    return read;
}

// Whether the reader said why it gave nothing of a file read again, beyond that it could not open
// it (a file read again may simply be gone) or found no text on it.
bool toldWhyUnread(const Read& read)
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

// A receipt file the intake takes: one of the receipt extensions, and a file to read, not a
// folder, a pipe or a device that would stall the read (a missing file is reported once its turn
// comes, as it may also go while earlier files are read).
bool isReceipt(const QString& path)
{
    const QFileInfo info(path);
    return ReceiptFill::hasReceiptExtension(path) && (info.isFile() || !info.exists());
}

// One run of the intake over the files it accepted.
struct IntakeRun {
    std::shared_ptr<Arrivals> arrivals; // who brought the files, when, and what became of each
    QStringList files;
    std::optional<QUuid> into;
    Day today;
    DateOrder order = DateOrder::dmy;
    QString folder; // the library folder the run files into
    std::shared_ptr<RefusedPDFs> refused; // the PDFs refused as too complex, remembered beside its books
    std::shared_ptr<FiledReceipts> filed; // the files filed in its folder
    qsizetype next = 0;
    bool lookAmongFiled = true; // for the next file; not when it is read after all
    QPromise<void> done;
};

void readNext(AppModel& model, const std::shared_ptr<IntakeRun>& run);

// "Lotus Paper Mart · ₹1,180.00 · 12 Mar": an expense as the run's messages name it.
QString slipOf(const Expense& expense)
{
    return (expense.vendor.isEmpty() ? u"receipt"_s : expense.vendor) + u" \u00B7 "_s
        + MoneyFormat::string(expense.amount, Currency::of(expense.currency)) + u" \u00B7 "_s
        + expense.date.formatted(u"d MMM");
}

// Files what the read gave to the expense; a file that cannot be filed is left out. Why the first
// one could not be filed comes back for the run to tell; absent when every file was filed.
std::optional<QString> fileInto(AppModel& model, Expense& expense, const QString& path, const Read& read)
{
    const QList<ReceiptScanner::File> files = read.result
        ? read.result->files
        : QList<ReceiptScanner::File> { { QFileInfo(path).fileName(), std::nullopt, path } };
    std::optional<QString> refusal;
    for (const ReceiptScanner::File& file : files) {
        try {
            expense.attachments.append(file.data
                    ? OpenBooks::of(model).store().writeAttachment(*file.data, file.name, expense.date)
                    : OpenBooks::of(model).store().importReceipt(
                        file.url.value_or(path), expense.date, expense.vendor));
        } catch (const std::exception& error) {
            if (!refusal)
                refusal = UserError::textOf(error);
        }
    }
    return refusal;
}

// Makes or fills the file's expense from what was read, files the file and stores the expense.
void store(AppModel& model, IntakeRun& run, const QString& path, const Read& read)
{
    const ReceiptGuess guess = read.result ? read.result->guess : ReceiptGuess();
    const std::optional<Expense> target = run.into ? OpenBooks::of(model).lib().expense(*run.into) : std::nullopt;
    Expense expense = target ? ReceiptFill::filled(OpenBooks::of(model).lib(), *target, guess)
                             : ReceiptFill::newExpense(OpenBooks::of(model).lib(), guess, run.today);
    if (target)
        ClaimWait::settle(model, target, expense);
    else
        ClaimWait::begin(model, expense);
    const qsizetype attached = expense.attachments.size();
    const std::optional<QString> refusal = fileInto(model, expense, path, read);
    for (qsizetype index = attached; index < expense.attachments.size(); ++index)
        run.filed->add(expense.attachments.at(index).path);
    OpenBooks::of(model).changeLib([&expense](Library& lib) { upsert(lib, expense); });
    ArrivalReport& report = run.arrivals->report;
    const QString name = QFileInfo(path).fileName();
    if (refusal) {
        // The refusal is the last word about the file: what was read is kept in the expense, but
        // nothing was filed, and the run's message says why.
        report.notCopied(name, *refusal, expense.id);
    } else if (guess.foundAnything()) {
        report.read(slipOf(expense), expense.id);
    } else {
        report.filedUnread(
            name, read.problem ? std::optional<ArrivalReport::Unread>(read.problem->kind()) : std::nullopt, expense.id);
    }
}

void handleRead(AppModel& model, const std::shared_ptr<IntakeRun>& run, const Read& read)
{
    addScanning(model, -1);
    ArrivalReport& report = run->arrivals->report;
    if (OpenBooks::of(model).store().folder() != run->folder) {
        // These receipts belong to the books the run started in; none goes into the ones open now.
        addScanning(model, -int(run->files.size() - run->next - 1));
        report.stop();
        run->done.finish();
        return;
    }

    const QString path = run->files.at(run->next);
    // Also among the files filed since it was looked for (by a run beside this one), and held by an
    // expense of the books as they are now.
    const QStringList filedAs
        = run->lookAmongFiled ? read.filedAs + run->filed->sameAs(path, read.knownFiled) : QStringList();
    const std::optional<QUuid> holder = holderOf(OpenBooks::of(model).lib().expenses, filedAs, run->into);
    run->lookAmongFiled = true;
    if (!holder && read.unreadAsFiled) {
        // The expense that held it has gone meanwhile: the file is read after all.
        addScanning(model, 1);
        run->lookAmongFiled = false;
        readNext(model, run);
        return;
    }
    if (holder) {
        // Nothing is made or copied: the run shows the expense that holds it, and says so.
        report.alreadyFiled(slipOf(*OpenBooks::of(model).expense(holder)), *holder);
    } else if (!read.result && !QFileInfo::exists(path)) {
        // Nothing to file: no expense is made or filled for it.
        report.missing(QFileInfo(path).fileName());
    } else {
        store(model, *run, path, read);
        // A refusal made before the books had a folder is written into the one the filing made.
        run->refused->writePending();
    }

    if (++run->next < run->files.size()) {
        readNext(model, run);
        return;
    }
    run->done.finish();
}

void readNext(AppModel& model, const std::shared_ptr<IntakeRun>& run)
{
    // Should the model go, the continuation is dropped with the run, which ends its future.
    // A file refused before by what it holds is not read again here: only a person reading it again
    // has it read once more.
    const QString& path = run->files.at(run->next);
    const QFuture<Read> read = run->lookAmongFiled
        ? QtConcurrent::run(readUnlessFiled, path, run->order, run->today, run->refused, run->filed,
            OpenBooks::of(model).lib().expenses, run->into)
        : QtConcurrent::run(readReceipt, path, run->order, run->today, run->refused, BoundedPDF::RefusedBefore::refuse);
    whenDone(read, &model, [model = &model, run](const Read& result) { handleRead(*model, run, result); });
}
} // namespace

namespace ReceiptIntake {

QFuture<void> addReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into, Arrival arrival)
{
    auto arrivals = std::make_shared<Arrivals>(model, arrival);
    return tellWhenDone(model, arrivals, fileReceipts(model, files, into, arrivals));
}

QFuture<void> fileReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
    const std::shared_ptr<Arrivals>& arrivals)
{
    QStringList accepted;
    for (const QString& file : files) {
        if (isReceipt(file))
            accepted.append(file);
        else
            arrivals->report.skipped();
    }
    if (accepted.isEmpty())
        return QtFuture::makeReadyFuture();
    if (OpenBooks::of(model).isSample() && into) {
        // The expense is one of the sample books', which are thrown away: the receipt would be lost
        // with them.
        arrivals->report.refuseAll(
            u"Receipts aren’t filed into the sample books. Start your own books to keep them."_s);
        return QtFuture::makeReadyFuture();
    }
    model.leaveSampleForFiles();
    if (OpenBooks::of(model).readOnly()) {
        arrivals->report.refuseAll(OpenBooks::of(model).readOnlyReason());
        return QtFuture::makeReadyFuture();
    }

    auto run = std::make_shared<IntakeRun>();
    run->arrivals = arrivals;
    run->files = accepted;
    run->into = into;
    run->today = Day::today();
    run->order = OpenBooks::of(model).lib().business.receiptDateOrder;
    run->folder = OpenBooks::of(model).store().folder();
    run->refused = OpenBooks::of(model).refusedPDFs();
    run->filed = OpenBooks::of(model).filedReceipts();
    run->done.start();
    QFuture<void> done = run->done.future();

    addScanning(model, int(accepted.size()));
    if (arrivals->moment.mayShow(model))
        ScreenState::of(model).setScreen(Screen::expenses);
    readNext(model, run);
    return done;
}

void chooseReceipts(AppModel& model, const std::optional<QUuid>& into)
{
    const QStringList files = model.pickFiles(chooserTypes(u"Receipts"_s, FileType::receipts()));
    if (files.isEmpty())
        return;
    QMetaObject::invokeMethod(
        &model, [model = &model, files, into] { addReceipts(*model, files, into); }, Qt::QueuedConnection);
}

QFuture<void> rescan(AppModel& model, const QUuid& id)
{
    const std::optional<Expense> expense = OpenBooks::of(model).lib().expense(id);
    if (!expense || expense->attachments.isEmpty())
        return QtFuture::makeReadyFuture();
    if (OpenBooks::of(model).readOnly()) {
        Toast::of(model).show(OpenBooks::of(model).readOnlyReason(), kWarning);
        return QtFuture::makeReadyFuture();
    }
    const std::optional<QString> path = OpenBooks::of(model).store().url(expense->attachments.first());
    addScanning(model, 1);
    // A stored path that could lead outside the library folder is read as a missing file. A file
    // refused before is read once more: the person asks for it, and the machine may have been
    // busier then than what the file holds explains.
    const QFuture<Read> read = path
        ? QtConcurrent::run(readReceipt, *path, OpenBooks::of(model).lib().business.receiptDateOrder, Day::today(),
            OpenBooks::of(model).refusedPDFs(), BoundedPDF::RefusedBefore::readAgain)
        : QtFuture::makeReadyFuture(Read());
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenDone(read, &model, [model = &model, id, done](const Read& result) {
        addScanning(*model, -1);
        const std::optional<Expense> current = OpenBooks::of(*model).lib().expense(id);
        if (!result.result || !result.result->guess.foundAnything() || !current) {
            Toast::of(*model).show(toldWhyUnread(result) ? result.problem->errorDescription()
                                                         : u"No text Vorra could use on that receipt"_s,
                u"text.magnifyingglass"_s);
        } else {
            const ReceiptGuess& guess = result.result->guess;
            const Expense refilled = ReceiptFill::refilled(OpenBooks::of(*model).lib(), *current, guess);
            // A tax read comes with the split read, which stays as the receipt gives it.
            ExpenseActions::update(*model, refilled,
                guess.tax ? ExpenseActions::SplitSource::readFromReceipt : ExpenseActions::SplitSource::asBefore);
            // What the reading replaced comes back with Undo, while the expense is as it left it.
            const std::optional<Expense> afterReading = OpenBooks::of(*model).lib().expense(id);
            auto undo = ModelActions::undoInTheseBooks(*model, [before = *current, afterReading](AppModel& books) {
                if (OpenBooks::of(books).lib().expense(before.id) == afterReading)
                    ExpenseActions::update(books, before);
            });
            Toast::of(*model).offerUndo(u"Read "_s + refilled.vendor + u" \u00B7 "_s
                    + MoneyFormat::string(refilled.amount, Currency::of(refilled.currency)),
                kReceipt, { std::move(undo) });
        }
        done->finish();
    });
    return done->future();
}

void removeAttachment(AppModel& model, const Attachment& attachment, const QUuid& expenseID)
{
    std::optional<Expense> expense = OpenBooks::of(model).lib().expense(expenseID);
    if (!expense)
        return;
    expense->attachments.removeIf([&attachment](const Attachment& held) { return held.id == attachment.id; });
    OpenBooks::of(model).changeLib([&expense](Library& lib) { upsert(lib, *expense); });
    OpenBooks::of(model).store().removeAttachment(attachment);
}

} // namespace ReceiptIntake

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
#include <QMap>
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

// Why files were filed unread, in a few words for the toast, agreeing with their count («Filed
// Bill.eml — not an e-mail Vorra can read», «2 not e-mails Vorra can read»); empty when the files
// simply held nothing to read.
QString unreadReason(ReceiptReader::ReadError::Kind kind, qsizetype count)
{
    switch (kind) {
    case ReceiptReader::ReadError::Kind::tooComplex:
        return u"too complex to read"_s;
    case ReceiptReader::ReadError::Kind::notAnEmail:
        return count == 1 ? u"not an e-mail Vorra can read"_s : u"not e-mails Vorra can read"_s;
    case ReceiptReader::ReadError::Kind::tooLarge:
        return u"too large to read"_s;
    case ReceiptReader::ReadError::Kind::noReader:
        return u"left unread (no PDF reader)"_s;
    case ReceiptReader::ReadError::Kind::unreadable:
    case ReceiptReader::ReadError::Kind::empty:
        return {};
    }
    return {};
}

// Why one file was filed unread; empty when it simply held nothing to read.
QString unreadReason(const Read& read)
{
    return read.problem ? unreadReason(read.problem->kind(), 1) : QString();
}

// A receipt file the intake takes: one of the receipt extensions, and a file to read, not a
// folder, a pipe or a device that would stall the read (a missing file is reported once its turn
// comes, as it may also go while earlier files are read).
bool isReceipt(const QString& path)
{
    const QFileInfo info(path);
    return ReceiptFill::hasReceiptExtension(path) && (info.isFile() || !info.exists());
}

QString plural(qsizetype count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? u""_s : u"s"_s);
}

// The toast for files the intake does not take, verb and noun agreeing with the count.
QString skippedMessage(qsizetype skipped)
{
    return u"Skipped "_s + plural(skipped, u"file"_s)
        + (skipped == 1 ? u" that isn’t a receipt"_s : u" that aren’t receipts"_s);
}

// One run of the intake over the files it accepted.
struct IntakeRun {
    explicit IntakeRun(const ArrivalMoment& arrived)
        : moment(arrived)
    {
    }

    ArrivalMoment moment; // who brought the files, and when
    QStringList files;
    std::optional<QUuid> into;
    Day today;
    DateOrder order = DateOrder::dmy;
    QString folder; // the library folder the run files into
    std::shared_ptr<RefusedPDFs> refused; // the PDFs refused as too complex, remembered beside its books
    std::shared_ptr<FiledReceipts> filed; // the files filed in its folder
    qsizetype next = 0;
    bool lookAmongFiled = true; // for the next file; not when it is read after all
    qsizetype missing = 0; // files gone before they could be filed
    qsizetype unfiled = 0; // files read whose copy the library folder refused
    QString firstRefused; // the first of those by name, and why it was refused
    QString firstRefusal;
    qsizetype alreadyFiled = 0; // files found filed in an expense already, and neither read nor filed
    std::optional<QUuid> shown; // the expense the run ends on: the last stored, or found holding its file
    QString lastMessage;
    QMap<ReceiptReader::ReadError::Kind, qsizetype> unread; // files filed unread, by the reason told
    QList<ReceiptReader::ReadError::Kind> reasons; // those reasons in the order they first came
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
    run.shown = expense.id;
    if (refusal) {
        // The refusal is the last word about the file: what was read is kept in the expense, but
        // nothing was filed, and the run's closing toast says why.
        ++run.unfiled;
        if (run.unfiled == 1) {
            run.firstRefused = QFileInfo(path).fileName();
            run.firstRefusal = *refusal;
        }
        run.lastMessage = u"Couldn’t copy "_s + QFileInfo(path).fileName() + u": "_s + *refusal;
        return;
    }
    const QString reason = unreadReason(read);
    if (!reason.isEmpty()) {
        if (!run.unread.contains(read.problem->kind()))
            run.reasons.append(read.problem->kind());
        ++run.unread[read.problem->kind()];
    }
    const QString name = QFileInfo(path).fileName();
    if (guess.foundAnything())
        run.lastMessage = u"Read "_s + slipOf(expense);
    else if (reason.isEmpty())
        run.lastMessage = u"Filed "_s + name + u" — fill in the details"_s;
    else
        run.lastMessage = u"Filed "_s + name + u" — "_s + reason + u", fill in the details"_s;
}

// The one toast that closes a run: the file's own message for a single file, else the count filed
// with the files filed unread by their reason, the count of files found filed already, the count of
// files that could not be found, and last the files whose copy was refused, with the first one's
// reason.
QString closingMessage(const IntakeRun& run)
{
    if (run.files.size() == 1)
        return run.lastMessage;
    QStringList clauses;
    const qsizetype filed = run.files.size() - run.missing - run.unfiled - run.alreadyFiled;
    if (filed > 0) {
        QString summary = u"Filed "_s + plural(filed, u"receipt"_s);
        for (const ReceiptReader::ReadError::Kind reason : std::as_const(run.reasons)) {
            const qsizetype count = run.unread.value(reason);
            summary += u" \u00B7 "_s + QString::number(count) + u' ' + unreadReason(reason, count);
        }
        clauses.append(summary);
    }
    if (run.alreadyFiled > 0)
        clauses.append(plural(run.alreadyFiled, u"receipt"_s) + u" already filed"_s);
    if (run.missing > 0)
        clauses.append(u"couldn’t find "_s + plural(run.missing, u"file"_s));
    if (run.unfiled > 0) {
        clauses.append(u"couldn’t copy "_s + (run.unfiled == 1 ? run.firstRefused : plural(run.unfiled, u"file"_s))
            + u": "_s + run.firstRefusal);
    }
    QString message = clauses.join(u"; "_s);
    if (!message.isEmpty())
        message[0] = message[0].toUpper();
    return message;
}

void handleRead(AppModel& model, const std::shared_ptr<IntakeRun>& run, const Read& read)
{
    addScanning(model, -1);
    if (OpenBooks::of(model).store().folder() != run->folder) {
        // These receipts belong to the books the run started in; none goes into the ones open now.
        addScanning(model, -int(run->files.size() - run->next - 1));
        Toast::of(model).show(u"Stopped: another library was opened while reading."_s, kWarning);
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
        ++run->alreadyFiled;
        run->shown = holder;
        run->lastMessage = u"Already filed: "_s + slipOf(*OpenBooks::of(model).expense(holder));
    } else if (!read.result && !QFileInfo::exists(path)) {
        // Nothing to file: no expense is made or filled for it.
        ++run->missing;
        run->lastMessage = u"Couldn’t find "_s + QFileInfo(path).fileName();
    } else {
        store(model, *run, path, read);
        // A refusal made before the books had a folder is written into the one the filing made.
        run->refused->writePending();
    }

    if (++run->next < run->files.size()) {
        readNext(model, run);
        return;
    }
    const QString symbol = run->missing > 0 || run->unfiled > 0 ? kWarning : kReceipt;
    if (run->shown) {
        run->moment.tell(model, closingMessage(*run), symbol, [id = *run->shown](AppModel& books) {
            ScreenState::of(books).setScreen(Screen::expenses);
            Selection::of(books).setSelectedExpense(id);
        });
    } else {
        run->moment.tell(model, closingMessage(*run), symbol, {});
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
    const ArrivalMoment moment(model, arrival);
    QStringList accepted;
    std::copy_if(files.cbegin(), files.cend(), std::back_inserter(accepted), isReceipt);
    const qsizetype skipped = files.size() - accepted.size();
    if (skipped > 0)
        Toast::of(model).show(skippedMessage(skipped), kWarning);
    if (accepted.isEmpty())
        return QtFuture::makeReadyFuture();
    if (OpenBooks::of(model).isSample() && into) {
        // The expense is one of the sample books', which are thrown away: the receipt would be lost
        // with them.
        Toast::of(model).show(
            u"Receipts aren’t filed into the sample books. Start your own books to keep them."_s, kWarning);
        return QtFuture::makeReadyFuture();
    }
    model.leaveSampleForFiles();
    if (OpenBooks::of(model).readOnly()) {
        Toast::of(model).show(OpenBooks::of(model).readOnlyReason(), kWarning);
        return QtFuture::makeReadyFuture();
    }

    auto run = std::make_shared<IntakeRun>(moment);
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
    if (moment.mayShow(model))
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
            const QString reason = unreadReason(result);
            Toast::of(*model).show(
                reason.isEmpty() ? u"No text Vorra could use on that receipt"_s : result.problem->errorDescription(),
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

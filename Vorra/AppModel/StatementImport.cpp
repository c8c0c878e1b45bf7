#include "StatementImport.h"

#include "AppModel.h"
#include "Arrival.h"
#include "OpenBooks.h"
#include "WhenDone.h"

#include "BankImport/BankImport.h"
#include "BankImport/BankLines.h"
#include "BankImport/Matcher.h"
#include "BankImport/StatementFormats.h"
#include "Support/UserError.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

// Bank statements into the books: read, added without duplicates, matched where the match is
// clear, and summed up in one toast per file. The reading and the matching run on workers, so the
// window stays responsive however long the statement; the books are taken after the read and the
// matched books written back on the main thread, only if nothing changed them in between (else the
// matching runs again on the books as they are then).

namespace {

// How often the matching starts again because the books changed while it ran, before it is done
// on the main thread where nothing can change them.
constexpr int kMatchAttempts = 3;

FileTypes statementTypes()
{
    FileTypes types;
    for (const BankImport::StatementFormat& format : BankImport::statementFormats()) {
        if (!format.name.isEmpty())
            types.append({ format.name, format.patterns() });
    }
    return types;
}

QString summary(const AddedLines& lines, qint64 matched, const BankImport::Parsed& parsed)
{
    QString text = QString::number(lines.added) + u" transaction"_s + (lines.added == 1 ? u""_s : u"s"_s)
        + u" added from "_s + parsed.format;
    if (lines.duplicates > 0)
        text += u", "_s + QString::number(lines.duplicates) + u" already here"_s;
    if (matched > 0)
        text += u", "_s + QString::number(matched) + u" matched"_s;
    if (parsed.skipped > 0)
        text += u" ("_s + QString::number(parsed.skipped) + (parsed.skipped == 1 ? u" row"_s : u" rows"_s)
            + u" skipped)"_s;
    return text;
}

struct Reading {
    std::optional<BankImport::Parsed> parsed;
    QString error;
};

// Runs on a worker and touches nothing but the file.
Reading readStatement(const QString& file, DateOrder order, const Currency& currency, const Day& today)
{
    try {
        return { BankImport::read(file, order, currency, today), {} };
    } catch (const std::exception& error) {
        return { std::nullopt, UserError::textOf(error) };
    }
}

struct Matching {
    Library library;
    AddedLines lines;
    qint64 matched = 0;
    QString error;
};

// The lines added to a copy of the books, the clear cases matched; on a worker or on the main thread.
Matching addAndMatch(Library library, const QList<BankTransaction>& transactions)
{
    Matching result;
    try {
        const std::optional<QUuid> account
            = library.accounts.isEmpty() ? std::nullopt : std::optional<QUuid>(library.accounts.first().id);
        result.lines = addTransactions(library, transactions, account);
        result.matched = autoMatch(library);
        result.library = std::move(library);
    } catch (const std::exception& error) {
        result.error = UserError::textOf(error);
    }
    return result;
}

// One statement on its way into the books, among the files that came with it.
struct StatementRun {
    std::shared_ptr<Arrivals> arrivals;
    QString name; // the file's
    QString folder; // the library folder the statement was read for
    BankImport::Parsed parsed;
    QPromise<void> done;
};

void refuse(StatementRun& run, const QString& why)
{
    run.arrivals->report.notImported(run.name, why);
    run.done.finish();
}

bool anotherLibraryOpened(AppModel& model, StatementRun& run)
{
    if (OpenBooks::of(model).isLibraryFolder(run.folder))
        return false;
    run.arrivals->report.stop();
    run.done.finish();
    return true;
}

void apply(AppModel& model, StatementRun& run, const Matching& matching)
{
    if (!matching.error.isEmpty()) {
        refuse(run, matching.error);
        return;
    }
    OpenBooks::of(model).setLib(matching.library);
    run.arrivals->report.imported(summary(matching.lines, matching.matched, run.parsed));
    run.done.finish();
}

void match(AppModel& model, const std::shared_ptr<StatementRun>& run, int attempt)
{
    if (anotherLibraryOpened(model, *run))
        return;
    if (attempt >= kMatchAttempts) {
        apply(model, *run, addAndMatch(OpenBooks::of(model).lib(), run->parsed.transactions));
        return;
    }
    const quint64 revision = OpenBooks::of(model).revision();
    whenDone(QtConcurrent::run(addAndMatch, OpenBooks::of(model).lib(), run->parsed.transactions), &model,
        [model = &model, run, revision, attempt](const Matching& matching) {
            if (anotherLibraryOpened(*model, *run))
                return;
            if (OpenBooks::of(*model).revision() != revision) {
                match(*model, run, attempt + 1);
                return;
            }
            apply(*model, *run, matching);
        });
}

// One statement, among the files that came with it.
QFuture<void> importOne(AppModel& model, const QString& file, const std::shared_ptr<Arrivals>& arrivals)
{
    model.leaveSampleForFiles();
    auto run = std::make_shared<StatementRun>();
    run->arrivals = arrivals;
    run->name = QFileInfo(file).fileName();
    run->folder = OpenBooks::of(model).store().folder();
    run->done.start();
    QFuture<void> done = run->done.future();
    if (OpenBooks::of(model).readOnly()) {
        arrivals->report.refuseAll(
            OpenBooks::of(model).readOnlyReason(), { run->name }, ArrivalReport::Taking::importing);
        run->done.finish();
        return done;
    }
    // Only a regular file is read, and only up to the size of any real statement. The outcome comes
    // on a later turn of the event loop even when the reading ends at once (a refusal by size).
    const Library& books = OpenBooks::of(model).lib();
    whenDone(QtConcurrent::run(readStatement, file, books.business.receiptDateOrder, books.home(), Day::today()),
        &model, [model = &model, run](const Reading& reading) {
            if (!reading.parsed) {
                refuse(*run, reading.error);
                return;
            }
            run->parsed = *reading.parsed;
            match(*model, run, 0);
        });
    return done;
}

} // namespace

namespace StatementImport {

QFuture<void> importStatement(AppModel& model)
{
    if (!model.pickFiles)
        return QtFuture::makeReadyFuture();
    return importStatements(model, model.pickFiles(chooserTypes(u"Bank statements"_s, statementTypes())));
}

QFuture<void> importStatements(AppModel& model, const QStringList& files, Arrival arrival)
{
    auto arrivals = std::make_shared<Arrivals>(model, arrival);
    return tellWhenDone(model, arrivals, importInto(model, files, arrivals));
}

QFuture<QString> importStatement(AppModel& model, const QString& file, Arrival arrival)
{
    auto arrivals = std::make_shared<Arrivals>(model, arrival);
    auto told = std::make_shared<QPromise<QString>>();
    told->start();
    whenDone(tellWhenDone(model, arrivals, importOne(model, file, arrivals)), &model, [arrivals, told] {
        told->addResult(arrivals->report.message());
        told->finish();
    });
    return told->future();
}

QFuture<void> importInto(AppModel& model, const QStringList& files, const std::shared_ptr<Arrivals>& arrivals)
{
    if (files.isEmpty())
        return QtFuture::makeReadyFuture();
    // Each file is in the books, or refused, before the next is read; none once another library
    // was opened meanwhile.
    return thenWhenDone(importOne(model, files.first(), arrivals), &model, [model = &model, files, arrivals] {
        return arrivals->report.stopped() ? QtFuture::makeReadyFuture() : importInto(*model, files.mid(1), arrivals);
    });
}

} // namespace StatementImport

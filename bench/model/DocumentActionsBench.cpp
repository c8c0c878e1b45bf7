// The document, client and statement actions of the model on the large library (20,000
// documents, 100,000 expenses, 50,000 bank lines). No save is written: time never moves on the
// model's scheduler. Issuing, payments and voids hand the document's PDF to the model's worker and
// return; each waits for the PDF outside the measurement, so that no drawing runs beside the next
// sample. archivePDF gives the cost of drawing and writing one.
#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/PDFArchive.h"
#include "AppModel/StatementImport.h"
#include "Money/MoneyFormat.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int argc = 1;
char name[] = "DocumentActionsBench";
char* argv[] = { name, nullptr };

// A model over a copy of the large library, loaded once for the whole run.
struct Setup {
    QCoreApplication app { argc, argv };
    QTemporaryDir temp;
    std::unique_ptr<AppModel> model;
    QUuid client;

    Setup()
    {
        const QString folder = temp.filePath(u"Library"_s);
        LibraryStore(folder).save(makeLargeLibrary());
        model = std::make_unique<AppModel>(folder, std::make_shared<ManualScheduler>());
        model->load();
        model->confirm = [](const Question&) { return true; };
        model->mailer = [](const Reminder::Draft&, const std::optional<QString>&) { return MailOutcome::taken(); };
        for (const Client& candidate : model->books().lib().clients) {
            if (!candidate.archived) {
                client = candidate.id;
                break;
            }
        }
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

AppModel& model()
{
    return *setup().model;
}

// A draft of the kind with `lines` priced lines.
QUuid draft(DocKind kind, int lines)
{
    Document document = DocumentActions::newDocument(model(), kind, setup().client);
    document.lines.clear();
    for (int i = 0; i < lines; ++i)
        document.lines.append(
            Line(u"Design work, stage "_s + QString::number(i + 1), 1000 + i * 250, 250000 + i, 1800));
    DocumentActions::update(model(), document);
    return document.id;
}

// Lets the PDFs the actions asked for be written.
void waitForArchives()
{
    model().pdfArchive().waitForPending();
}

QUuid issued(int lines)
{
    const QUuid id = draft(DocKind::invoice, lines);
    DocumentActions::issue(model(), id);
    waitForArchives();
    return id;
}

} // namespace

static void newDraft(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentActions::newDocument(model(), DocKind::invoice, setup().client));
}
BENCHMARK(newDraft)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

static void editLine(benchmark::State& state)
{
    const QUuid id = draft(DocKind::invoice, 20);
    Document document = *model().books().lib().document(id);
    qint64 price = 1;
    for (auto _ : state) {
        document.lines[7].priceMinor = ++price;
        DocumentActions::update(model(), document);
    }
}
BENCHMARK(editLine)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

static void issueWithPDF(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = draft(DocKind::invoice, 20);
        state.ResumeTiming();
        DocumentActions::issue(model(), id);
        state.PauseTiming();
        waitForArchives();
        state.ResumeTiming();
    }
}
BENCHMARK(issueWithPDF)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

static void archivePDF(benchmark::State& state)
{
    const QUuid id = issued(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentActions::archivePDF(model(), id));
}
BENCHMARK(archivePDF)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

static void recordPayment(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = issued(20);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            DocumentActions::recordPayment(model(), Payment(Day::today(), 100000, 0, PaymentMethod::upi), id));
        state.PauseTiming();
        waitForArchives();
        state.ResumeTiming();
    }
}
BENCHMARK(recordPayment)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

static void voidDocument(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = issued(20);
        state.ResumeTiming();
        DocumentActions::voidDoc(model(), id);
        state.PauseTiming();
        waitForArchives();
        state.ResumeTiming();
    }
}
BENCHMARK(voidDocument)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

static void duplicate(benchmark::State& state)
{
    const QUuid id = issued(20);
    for (auto _ : state)
        DocumentActions::duplicate(model(), id);
}
BENCHMARK(duplicate)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

static void convert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = draft(DocKind::estimate, 20);
        state.ResumeTiming();
        DocumentActions::convert(model(), id);
    }
}
BENCHMARK(convert)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

// Deleting the selected draft (the list the screen shows read before), then its Undo.
static void deleteDraft(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = draft(DocKind::invoice, 20);
        benchmark::DoNotOptimize(model().docs());
        state.ResumeTiming();
        DocumentActions::deleteDraft(model(), id);
    }
}
BENCHMARK(deleteDraft)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

static void undoDelete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DocumentActions::deleteDraft(model(), draft(DocKind::invoice, 20));
        state.ResumeTiming();
        model().toast().pressAction();
    }
}
BENCHMARK(undoDelete)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

// The invoice list as the screen first reads it after a change: all invoices, only the unpaid,
// and all with a search text.
static void documentList(benchmark::State& state)
{
    model().screenState().setDocKind(DocKind::invoice);
    model().screenState().setDocFilter(state.range(0) == 1 ? DocFilter::unpaid : DocFilter::all);
    model().screenState().setDocSearch(state.range(0) == 2 ? u"tra"_s : QString());
    for (auto _ : state) {
        state.PauseTiming();
        model().books().changeLib([](Library&) {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(model().docs());
    }
    model().screenState().setDocFilter(DocFilter::all);
    model().screenState().setDocSearch(QString());
}
BENCHMARK(documentList)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void clientEdit(benchmark::State& state)
{
    Client client = *model().books().lib().client(setup().client);
    qint64 n = 0;
    for (auto _ : state) {
        client.phone = QString::number(++n);
        ClientActions::update(model(), client);
    }
}
BENCHMARK(clientEdit)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

// A 5,000-line statement of new lines, read, added and matched into the large library as it was.
static void importStatement(benchmark::State& state)
{
    const Library before = model().books().lib();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model().books().setLib(before);
        const QString path = setup().temp.filePath(u"statement-%1.csv"_s.arg(++run));
        QString text = u"Date,Narration,Reference,Amount\n"_s;
        for (int i = 0; i < 5000; ++i) {
            const Day day = Day(2025, 1, 1).addingDays(i % 150);
            text += day.iso() + u",UPI/RUN "_s + QString::number(run) + u" SHOP "_s + QString::number(i) + u"/ok,REF"_s
                + QString::number(i) + u','
                + MoneyFormat::plain(i % 3 == 0 ? 120000 + i : -(3500 + i * 7), Currency::inr()) + u'\n';
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        file.close();
        state.ResumeTiming();
        // Read and matched on workers; done once the books hold the lines.
        const QFuture<QString> done = StatementImport::importStatement(model(), path);
        QFutureWatcher<QString> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(done);
        if (!done.isFinished())
            loop.exec();
        benchmark::DoNotOptimize(done.result());
    }
}
BENCHMARK(importStatement)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

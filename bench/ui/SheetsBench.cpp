// The sheets over the large fixture library: how long each takes from the host's request to a
// shown dialog (built, laid out, shown and drawn once), and how long the event loop is held up at
// most while the export sheet has the year-end bundle of the busiest year written.
#include "AppModel/AppModel.h"
#include "Pieces/SetUp.h"
#include "Pieces/VorraButton.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "Sheets/ExportContents.h"
#include "Sheets/SheetDialog.h"
#include "support/LargeLibrary.h"

#include "Books/Expenses.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

int argc = 1;
char name[] = "SheetsBench";
char* argv[] = { name, nullptr };

// Made once and never destroyed: widgets must not outlive the application's own statics.
struct Setup {
    QApplication* app;
    QTemporaryDir temp;
    AppModel* model;
    QWidget* window;
    QUuid invoice;
    QUuid client;

    Setup()
    {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        app = new QApplication(argc, argv);
        setUpApplication();
        model = new AppModel(temp.filePath(QStringLiteral("Library")), std::make_shared<ManualScheduler>());
        model->books().setLib(makeLargeLibrary());
        window = new QWidget;
        window->resize(1320, 820);
        window->show();

        // The latest issued invoice, and the client with the most expenses to re-bill.
        for (const Document& d : model->books().lib().documents) {
            if (d.kind == DocKind::invoice && d.state == DocState::issued)
                invoice = d.id;
        }
        QHash<QUuid, int> unbilled;
        for (const Expense& e : unbilledExpenses(model->books().lib(), std::nullopt)) {
            if (e.clientID)
                ++unbilled[*e.clientID];
        }
        int most = -1;
        for (auto it = unbilled.cbegin(); it != unbilled.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                client = it.key();
            }
        }
    }
};

Setup& setup()
{
    static Setup* instance = new Setup;
    return *instance;
}

void openSheet(benchmark::State& state, const Sheet& sheet)
{
    Setup& s = setup();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QDialog* dialog = StandardViews().sheet(sheet, *s.model, s.window);
        dialog->open();
        QApplication::processEvents(); // shown, exposed and painted
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            state.SkipWithError("the sheet was not shown");
        delete dialog;
        QApplication::processEvents();
    }
}

} // namespace

static void paymentSheet(benchmark::State& state)
{
    openSheet(state, Sheet::payment(setup().invoice));
}
static void creditNoteSheet(benchmark::State& state)
{
    openSheet(state, Sheet::creditNote(setup().invoice));
}
static void reminderSheet(benchmark::State& state)
{
    openSheet(state, Sheet::reminder(setup().invoice));
}
static void rebillSheet(benchmark::State& state)
{
    openSheet(state, Sheet::rebill(setup().client));
}
static void recurringSheet(benchmark::State& state)
{
    openSheet(state, Sheet::recurring());
}
static void ratesSheet(benchmark::State& state)
{
    openSheet(state, Sheet::rates());
}
static void exportSheet(benchmark::State& state)
{
    openSheet(state, Sheet::exportYear());
}
static void onboardingSheet(benchmark::State& state)
{
    openSheet(state, Sheet::onboarding());
}

#define SHEET_BENCHMARK(name)                                                                                          \
    BENCHMARK(name)                                                                                                    \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(10)                                                                                               \
        ->Repetitions(5)                                                                                               \
        ->ReportAggregatesOnly(true)
SHEET_BENCHMARK(paymentSheet);
SHEET_BENCHMARK(creditNoteSheet);
SHEET_BENCHMARK(reminderSheet);
SHEET_BENCHMARK(rebillSheet);
SHEET_BENCHMARK(recurringSheet);
SHEET_BENCHMARK(ratesSheet);
SHEET_BENCHMARK(exportSheet);
SHEET_BENCHMARK(onboardingSheet);

// The part of the export sheet's drawing that scans the books: the years and the three counts.
static void exportContents(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const QList<FinancialYear> years = ExportContents::years(s.model->books().lib(), Day::today());
        benchmark::DoNotOptimize(ExportContents::count(s.model->books().lib(), years.first()));
    }
}
BENCHMARK(exportContents)->Unit(benchmark::kMillisecond)->Iterations(20);

// The busiest year's bundle written while the export sheet shows its progress. Time is the whole
// export; "longestStallMs" is the longest the event loop went without running (a 1 ms timer's
// longest gap), "ticks" how often it ran.
static void exportBundleResponsiveness(benchmark::State& state)
{
    Setup& s = setup();
    FinancialYear busiest;
    qint64 most = -1;
    for (const FinancialYear& year : ExportContents::years(s.model->books().lib(), Day::today())) {
        const ExportContents::Counts counts = ExportContents::count(s.model->books().lib(), year);
        if (counts.documentPDFs + counts.expenseRows > most) {
            most = counts.documentPDFs + counts.expenseRows;
            busiest = year;
        }
    }
    s.model->screenState().setReportFY(busiest);
    s.model->reveal = [](const QString&) {};
    qint64 longest = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        QTemporaryDir into;
        s.model->pickFolder = [&into](const QString&) { return std::optional<QString>(into.path()); };
        QPointer<QDialog> sheet = StandardViews().sheet(Sheet::exportYear(), *s.model, s.window);
        sheet->open();
        QApplication::processEvents();

        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
            ++ticks;
        });
        QEventLoop loop;
        QObject::connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
        clock.start();
        sinceTick.start();
        tick.start();
        QTimer::singleShot(0, sheet, [sheet] { static_cast<SheetDialog*>(sheet.data())->primaryButton()->click(); });
        loop.exec();
        tick.stop();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["longestStallMs"] = double(longest);
    state.counters["ticks"] = double(ticks);
    state.counters["rows"] = double(most);
}
BENCHMARK(exportBundleResponsiveness)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same 1 ms timer on an idle event loop for five seconds: the stalls the machine itself causes.
static void idleEventLoop(benchmark::State& state)
{
    setup();
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start();
        loop.exec();
    }
    state.counters["longestStallMs"] = double(longest);
}
BENCHMARK(idleEventLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();

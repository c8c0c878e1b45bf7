// The main window on the large library, offscreen: switching screens (the switch and the paint
// that follows) and the rail's badges, worked out for a new state of the books and asked again
// without a change. A screen's first visit is timed in the real program (RealProgramBench): here,
// in a process whose fonts, styles and caches earlier screens have warmed, it says little.
#include "AppModel/AppModel.h"
#include "Pieces/SetUp.h"
#include "RootView/RailBadges.h"
#include "RootView/RootView.h"
#include "RootView/StandardViews.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Setup {
    QTemporaryDir temp;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<RootView> root;

    Setup()
    {
        const QString folder = temp.filePath(u"Library"_s);
        LibraryStore(folder).save(makeLargeLibrary());
        model = std::make_unique<AppModel>(folder, std::make_shared<ManualScheduler>());
        model->load();
        root = std::make_unique<RootView>(*model, std::make_unique<StandardViews>());
        root->resize(1320, 820);
        root->show();
        QApplication::processEvents();
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}
} // namespace

static void switchScreen(benchmark::State& state)
{
    Setup& s = setup();
    int next = 0;
    for (auto _ : state) {
        s.model->screenState().setScreen(Screens::all()[++next % Screens::all().size()]);
        QApplication::processEvents();
        s.root->repaint();
    }
}
BENCHMARK(switchScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first count, with nothing kept yet (opening the books).
static void railBadgesFirstCount(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        RailBadgeCache cache;
        benchmark::DoNotOptimize(cache.counts(*s.model));
    }
}
BENCHMARK(railBadgesFirstCount)->Unit(benchmark::kMillisecond)->Iterations(20);

// After an edit of one record: an expense (its amount), a document (a payment on an invoice), a
// bank line (set aside).
static void railBadgesAfterEdit(benchmark::State& state)
{
    Setup& s = setup();
    RailBadgeCache cache;
    cache.counts(*s.model);
    qsizetype next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.model->books().changeLib([&](Library& lib) {
            switch (state.range(0)) {
            case 0: {
                Expense& expense = lib.expenses[next++ % lib.expenses.size()];
                expense.amount = expense.amount == 0 ? 100 : 0;
                break;
            }
            case 1:
                lib.documents[next++ % lib.documents.size()].payments.append(
                    Payment(Day::today(), 100, 0, PaymentMethod::bank));
                break;
            default: {
                BankTransaction& line = lib.transactions[next++ % lib.transactions.size()];
                line.ignored = !line.ignored;
            }
            }
        });
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.counts(*s.model));
    }
}
BENCHMARK(railBadgesAfterEdit)
    ->ArgName("expense0_document1_bank2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

static void railBadgesUnchanged(benchmark::State& state)
{
    Setup& s = setup();
    RailBadgeCache cache;
    cache.counts(*s.model);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.counts(*s.model));
    if (cache.computations() != 1)
        state.SkipWithError("the badges were counted again without a change");
}
BENCHMARK(railBadgesUnchanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setup().root.reset();
    return 0;
}

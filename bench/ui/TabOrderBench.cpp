// The Tab key's order set for a window of many rows of three boxes, as the rows of a draft's lines
// and of the settings' lists are placed: every row at once before what follows them, and the rows
// put one after another by chain. Each costs in proportion to the rows (200, 400 and 800 rows).
#include "../support/ViewsApplication.h"
#include "Views/TabOrder.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// A window with a box, then the rows, made after the box that follows them: as made, the rows are
// the window's last stops.
struct RowsWindow {
    QWidget window;
    QWidget* first = new QLineEdit;
    QWidget* following = new QLineEdit;
    QList<QWidget*> rows;

    explicit RowsWindow(int count)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(first);
        column->addWidget(following);
        for (int i = 0; i < count; ++i) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            for (int box = 0; box < 3; ++box)
                line->addWidget(new QLineEdit);
            column->insertWidget(column->count() - 1, row);
            rows.append(row);
        }
    }
};

// Times `place` on a window of the benchmark's number of rows made afresh for each turn.
void timePlacing(benchmark::State& state, const std::function<void(RowsWindow&)>& place)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<RowsWindow>(int(state.range(0)));
        state.ResumeTiming();
        place(*made);
        state.PauseTiming();
        if (made->first->nextInFocusChain() != made->rows.first())
            state.SkipWithError("the rows are not after the first box");
        made.reset();
        state.ResumeTiming();
    }
}

void rowCounts(benchmark::internal::Benchmark* cases)
{
    cases->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);
    cases->ReportAggregatesOnly(true);
}

} // namespace

static void placeRowsBefore(benchmark::State& state)
{
    timePlacing(state, [](RowsWindow& made) { TabOrder::placeBefore(made.rows, made.following); });
}
BENCHMARK(placeRowsBefore)->Apply(rowCounts);

static void chainRows(benchmark::State& state)
{
    timePlacing(state, [](RowsWindow& made) { TabOrder::chain(QList<QWidget*> { made.first } + made.rows); });
}
BENCHMARK(chainRows)->Apply(rowCounts);

int main(int argc, char** argv)
{
    ViewsApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

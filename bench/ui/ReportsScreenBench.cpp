// The reports screen on the large library: each tab worked out for the financial year after a
// change of the books and drawn; switching the year and the income basis.
#include "../support/LargeBooks.h"

#include "ReportsView/ReportsView.h"

namespace {

ReportsView& reports()
{
    return ScreenBench::screen<ReportsView>();
}

void showTab(int tab)
{
    ScreenBench::model().screenState().setReportTab(ReportTab(tab));
    reports().refresh();
}

// A change of the books, then the tab worked out again and drawn. The label names the tab.
void changedBooks(benchmark::State& state)
{
    ReportsView& view = reports();
    showTab(int(state.range(0)));
    ScreenBench::timeRefreshAfterChanges(state, view);
    const char* names[] = { "profit and loss", "spending", "tax (quarter, GST)", "owed to you (13,072 open)",
        "billable (4,428 in 300 cards)" };
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(changedBooks)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(2);

// The tax tab for the whole year chosen in the header, after a change of the books.
void taxYear(benchmark::State& state)
{
    ReportsView& view = reports();
    showTab(2);
    view.setTaxScope(TaxPeriod::year);
    ScreenBench::timeRefreshAfterChanges(state, view);
    view.setTaxScope(TaxPeriod::quarter);
}
BENCHMARK(taxYear)->Unit(benchmark::kMillisecond)->MinTime(2);

// The year picker moved between two years, the tab worked out for each and drawn.
void switchYear(benchmark::State& state)
{
    ReportsView& view = reports();
    showTab(int(state.range(0)));
    AppModel& m = ScreenBench::model();
    const FinancialYear current = m.books().lib().fy(Day::today());
    bool older = true;
    for (auto _ : state) {
        m.screenState().setReportFY(older ? current.previous() : current);
        older = !older;
        view.refresh();
        ScreenBench::paint(view);
    }
    m.screenState().setReportFY(current);
    state.SetLabel(state.range(0) == 0 ? "profit and loss" : "spending");
}
BENCHMARK(switchYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The income basis switched on the profit-and-loss tab.
void switchBasis(benchmark::State& state)
{
    ReportsView& view = reports();
    showTab(0);
    AppModel& m = ScreenBench::model();
    for (auto _ : state) {
        m.screenState().setReportBasis(
            m.screenState().reportBasis() == IncomeBasis::accrual ? IncomeBasis::cash : IncomeBasis::accrual);
        view.refresh();
        ScreenBench::paint(view);
    }
    m.screenState().setReportBasis(IncomeBasis::accrual);
}
BENCHMARK(switchBasis)->Unit(benchmark::kMillisecond)->MinTime(2);

// The tax tab's period moved a quarter back and on again.
void stepTaxQuarter(benchmark::State& state)
{
    ReportsView& view = reports();
    showTab(2);
    int direction = -1;
    for (auto _ : state) {
        view.stepTaxPeriod(direction);
        direction = -direction;
        ScreenBench::paint(view);
    }
}
BENCHMARK(stepTaxQuarter)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return ScreenBench::run(argc, argv);
}

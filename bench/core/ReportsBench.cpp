// Every report of the calculator over the large library: over the financial year that started in
// April 2024 and over all ten years of its books. Each measured call makes its own calculator, as
// the screens and exports do.
#include "Reports/Reports.h"
#include "support/LargeLibrary.h"

#include <benchmark/benchmark.h>

namespace {

// Fixed, so that results which depend on today do not shift between runs; it lies inside kYear,
// eleven days before that year ends.
const Day kToday { 2025, 3, 20 };
const FinancialYear kYear { 2024, 4 };

const Library& largeLibrary()
{
    // Built on the first call and then shared by all the benchmarks. measure() makes that call
    // before its loop, so building the library is not timed.
    static const Library library = makeLargeLibrary();
    return library;
}

Period periodOf(const benchmark::State& state)
{
    // Argument 0 is the single year; any other value runs from the start of the year nine earlier
    // to the end of kYear: 2024 - 9 = 2015, so April 2015 to March 2025.
    return state.range(0) == 0 ? Period::fy(kYear)
                               : Period(Period::fy({ kYear.startYear - 9, 4 }).from, Period::fy(kYear).to);
}

// Runs answer once per iteration on a calculator made inside the loop, so nothing an earlier
// iteration worked out in it can make a later one cheaper. The constructor's cost is therefore
// part of each time.
template <typename Answer>
void measure(benchmark::State& state, Answer answer)
{
    const Library& library = largeLibrary();
    const Period period = periodOf(state);
    for (auto _ : state) {
        const Reports reports(library, kToday);
        benchmark::DoNotOptimize(answer(reports, period));
    }
    state.SetLabel(state.range(0) == 0 ? "one year" : "ten years");
}

void incomeAccrual(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.income(p, IncomeBasis::accrual); });
}

void incomeCash(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.income(p, IncomeBasis::cash); });
}

void spending(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.spending(p); });
}

void issuedInvoices(benchmark::State& state)
{
    // The period is ignored, which is why this one is registered with a single argument. Returning
    // the size still leaves the making of the list inside the timing.
    measure(state, [](const Reports& r, const Period&) { return r.issuedInvoices().size(); });
}

void expensesOfPeriod(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.expenses(p).size(); });
}

// The twelve rows of one year; over ten years, the rows of each of the ten.
void months(benchmark::State& state, IncomeBasis basis)
{
    measure(state, [&](const Reports& r, const Period& p) {
        qint64 sum = 0;
        // Counts on years that start in April, whose period ends in the next calendar year: one
        // year runs from 2024 to 2025 and gives the single pass 2024, ten years give 2015 to 2024.
        // With a January start both ends would share a year and the loop would do nothing for one
        // year.
        for (qint64 year = p.from.y; year < p.to.y; ++year) {
            for (const MonthRow& row : r.months({ year, 4 }, basis))
                sum += row.profit();
        }
        // Adding up the profits uses each row, and handing back the sum keeps that work from being
        // optimised away.
        return sum;
    });
}

// BENCHMARK takes a function of the state alone, so each basis has its own wrapper around
// months().
void monthsAccrual(benchmark::State& state)
{
    months(state, IncomeBasis::accrual);
}

void monthsCash(benchmark::State& state)
{
    months(state, IncomeBasis::cash);
}

void byCategory(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.byCategory(p); });
}

void taxSummary(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.taxSummary(p); });
}

void gstr3b(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.gstr3b(p); });
}

void gstr1(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.gstr1(p); });
}

void invalidGSTINs(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.invalidGSTINs(p).size(); });
}

void byClient(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period& p) { return r.byClient(p); });
}

// The receivables read the whole books whatever the period.
void outstanding(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period&) { return r.outstanding(); });
}

void overdue(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period&) { return r.overdue(); });
}

void aging(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period&) { return r.aging(); });
}

void unbilled(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period&) { return r.unbilled(); });
}

void unbilledTotal(benchmark::State& state)
{
    measure(state, [](const Reports& r, const Period&) { return r.unbilledTotal(); });
}

} // namespace

// Registers a report for both periods, argument 0 and argument 1. The closing semicolon is left to
// the place of use.
#define REPORT_BENCHMARK(name)                                                                                         \
    BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)

REPORT_BENCHMARK(incomeAccrual);
REPORT_BENCHMARK(incomeCash);
REPORT_BENCHMARK(spending);
REPORT_BENCHMARK(expensesOfPeriod);
REPORT_BENCHMARK(monthsAccrual);
REPORT_BENCHMARK(monthsCash);
REPORT_BENCHMARK(byCategory);
REPORT_BENCHMARK(taxSummary);
REPORT_BENCHMARK(gstr3b);
REPORT_BENCHMARK(gstr1);
REPORT_BENCHMARK(invalidGSTINs);
REPORT_BENCHMARK(byClient);
// From here on the reports ignore the period, so a second argument would only time the same work
// again. The one argument must stay, because measure() and periodOf() read range(0) for every
// benchmark.
BENCHMARK(issuedInvoices)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(outstanding)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(overdue)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(aging)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(unbilled)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(unbilledTotal)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

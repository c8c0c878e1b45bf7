// The status and balance of every document of the large library, as the document list, the
// dashboard, the reports and the reminders ask for them; and issuing one draft in that library.
#include "Books/DocumentStatus.h"
#include "Books/Lifecycle.h"
#include "support/LargeLibrary.h"

#include <benchmark/benchmark.h>

namespace {

const Day kToday { 2025, 3, 20 };

Library& largeLibrary()
{
    static Library library = makeLargeLibrary();
    return library;
}

// One pass: the index is built once, then every document is asked its status and balance.
void statusAndBalanceOfAllDocuments(benchmark::State& state)
{
    const Library& library = largeLibrary();
    for (auto _ : state) {
        const StatusIndex index(library);
        qint64 due = 0;
        qint64 overdue = 0;
        for (const Document& document : library.documents) {
            due += index.balance(document);
            overdue += index.status(document, kToday) == DocStatus::overdue;
        }
        benchmark::DoNotOptimize(due);
        benchmark::DoNotOptimize(overdue);
    }
    state.counters["documents"] = double(library.documents.size());
}

// The plain rule on a slice of the documents, for comparison: each answer scans the library.
void statusByPlainRuleOfTwoHundredDocuments(benchmark::State& state)
{
    const Library& library = largeLibrary();
    for (auto _ : state) {
        qint64 due = 0;
        for (qsizetype i = 0; i < 200; ++i) {
            const Document& document = library.documents.at(i * 100);
            due += balance(library, document);
            benchmark::DoNotOptimize(status(library, document, kToday));
        }
        benchmark::DoNotOptimize(due);
    }
}

void issueOneDraft(benchmark::State& state)
{
    Library& library = largeLibrary();
    const Client client = library.clients.first();
    for (auto _ : state) {
        state.PauseTiming();
        Document draft = newDocument(library, DocKind::invoice, client, kToday);
        draft.lines = { Line(QStringLiteral("Consulting"), 1000, 250000, 1800) };
        upsert(library, draft);
        state.ResumeTiming();
        benchmark::DoNotOptimize(issue(library, draft.id, kToday));
    }
}

// The rare path: the series' counter stands on a number its kind already holds (books restored or
// edited by hand), so issuing gathers the numbers in use and moves past it.
void issueOneDraftPastATakenNumber(benchmark::State& state)
{
    Library& library = largeLibrary();
    const Client client = library.clients.first();
    const QString period = kToday.financialYear(library.business.fyStartMonth).shortLabel();
    for (auto _ : state) {
        state.PauseTiming();
        Document draft = newDocument(library, DocKind::invoice, client, kToday);
        draft.lines = { Line(QStringLiteral("Consulting"), 1000, 250000, 1800) };
        upsert(library, draft);
        NumberSeries& series = library.series[0];
        series.next[period] = series.next.value(period, 2) - 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(issue(library, draft.id, kToday));
    }
}

} // namespace

BENCHMARK(statusAndBalanceOfAllDocuments)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(statusByPlainRuleOfTwoHundredDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(issueOneDraft)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(issueOneDraftPastATakenNumber)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

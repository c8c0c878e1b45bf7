// The library file on a large library: writing it, reading it (and the bare parse of its text it
// is measured against), and the copy-and-change of one expense that every edit of the books makes.

#include "Models/LibraryJSON.h"
#include "support/LargeLibrary.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {

const Library& largeLibrary()
{
    static const Library library = makeLargeLibrary();
    return library;
}

const QByteArray& largeFile()
{
    static const QByteArray bytes = LibraryJSON::encode(largeLibrary());
    return bytes;
}

void encodeLargeLibrary(benchmark::State& state)
{
    const Library& library = largeLibrary();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = LibraryJSON::encode(library);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["fileMB"] = double(size) / (1024.0 * 1024.0);
}
BENCHMARK(encodeLargeLibrary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same text in parts, the long lists written on a few threads, as the library store saves it.
void encodeLargeLibraryInParts(benchmark::State& state)
{
    const Library& library = largeLibrary();
    for (auto _ : state) {
        const QList<QByteArray> parts = LibraryJSON::encodeInParts(library);
        benchmark::DoNotOptimize(parts.constData());
    }
}
BENCHMARK(encodeLargeLibraryInParts)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void decodeLargeLibrary(benchmark::State& state)
{
    const QByteArray& bytes = largeFile();
    for (auto _ : state) {
        const Library library = LibraryJSON::decode(bytes);
        benchmark::DoNotOptimize(library.expenses.size());
    }
    state.counters["fileMB"] = double(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(decodeLargeLibrary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What reading the books is measured against: the same text parsed whole by the JSON library with
// a warm parser, one thread, no record made.
void parseLargeLibraryOnly(benchmark::State& state)
{
    const QByteArray& bytes = largeFile();
    static const simdjson::padded_string text(bytes.constData(), size_t(bytes.size()));
    // Warm: its buffers made and touched once, before any run is timed.
    static simdjson::dom::parser parser;
    static const bool warmed = !parser.parse(text).error();
    if (!warmed)
        state.SkipWithError("not JSON");
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(parseLargeLibraryOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void copyLibraryAndChangeOneExpense(benchmark::State& state)
{
    Library current = largeLibrary();
    qsizetype index = 0;
    for (auto _ : state) {
        Library changed = current;
        Expense& expense = changed.expenses[index];
        expense.notes = expense.notes.isEmpty() ? QStringLiteral("Checked") : QString();
        current = std::move(changed);
        index = (index + 7919) % current.expenses.size();
        benchmark::DoNotOptimize(&current.expenses.at(index));
    }
}
BENCHMARK(copyLibraryAndChangeOneExpense)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// The CSV exports over the ten years of the large library, and the year-end bundle of its busiest
// year with every receipt file on disk, the PDFs of its documents and the archive.
#include "Export/Exporter.h"
#include "Export/YearEndBundle.h"
#include "support/LargeLibrary.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

const Period kTenYears { { 2015, 4, 1 }, { 2025, 3, 31 } };
// The financial year that begins in April 2024, so the last twelve months of kTenYears.
const FinancialYear kLastYear { 2024, 4 };

Library& largeLibrary()
{
    // Built at the first call and shared by every benchmark here; the callers fetch it before
    // their timed loops or, for the bundle, while the receipt folder is made.
    static Library library = makeLargeLibrary();
    return library;
}

// The library folder with a file of the given size for every receipt of the last year.
struct ReceiptFolder {
    // Must stay declared before store, whose initializer reads its path. The directory is deleted
    // with this object, so the object has to outlive every use of the store.
    QTemporaryDir scratch;
    LibraryStore store { scratch.path() + u"/Library"_s };
    qint64 files = 0;

    explicit ReceiptFolder(qint64 fileSize)
    {
        const Period year = Period::fy(kLastYear);
        const QByteArray bytes(fileSize, 'r');
        // Folders already made, so that mkpath runs once for each folder and not once for each
        // receipt.
        QSet<QString> folders;
        for (const Expense& expense : largeLibrary().expenses) {
            if (!year.contains(expense.date))
                continue;
            for (const Attachment& attachment : expense.attachments) {
                const QString path = *store.url(attachment);
                // Everything before the last slash: "/a/b/c.pdf" gives "/a/b".
                const QString folder = path.section(u'/', 0, -2);
                if (!folders.contains(folder)) {
                    QDir().mkpath(folder);
                    folders.insert(folder);
                }
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(bytes);
                ++files;
            }
        }
    }
};

// Runs one export for the benchmarks below. The time covers both gathering the rows and joining
// them into text; the row count is kept from the last turn and reported after the loop, to set the
// time against the size of the table.
template <typename Build>
void exportTable(benchmark::State& state, Build build)
{
    const Library& library = largeLibrary();
    qint64 rows = 0;
    for (auto _ : state) {
        const CSV csv = build(library);
        const QString text = csv.text();
        rows = csv.rows.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["rows"] = double(rows);
}

void invoicesTenYears(benchmark::State& state)
{
    exportTable(state, [](const Library& library) { return Exporter::invoicesCSV(library, kTenYears); });
}

void linesTenYears(benchmark::State& state)
{
    exportTable(state, [](const Library& library) { return Exporter::linesCSV(library, kTenYears); });
}

void paymentsTenYears(benchmark::State& state)
{
    exportTable(state, [](const Library& library) { return Exporter::paymentsCSV(library, kTenYears); });
}

void expensesTenYears(benchmark::State& state)
{
    exportTable(state, [](const Library& library) { return Exporter::expensesCSV(library, kTenYears); });
}

void clients(benchmark::State& state)
{
    // The client list takes no period, unlike the other exports.
    exportTable(state, [](const Library& library) { return Exporter::clientsCSV(library); });
}

void profitAndLossOneYear(benchmark::State& state)
{
    // A single financial year on the accrual basis, so its time does not compare directly with the
    // exports over ten years.
    exportTable(
        state, [](const Library& library) { return Exporter::pnlCSV(library, kLastYear, IncomeBasis::accrual); });
}

void taxTenYears(benchmark::State& state)
{
    exportTable(state, [](const Library& library) { return Exporter::taxCSV(library, kTenYears); });
}

// state.range(0): the size of each receipt file in KiB; small files show the work of the bundle
// itself, larger ones what copying and packing photographs adds.
void yearEndBundleOfTheLastYear(benchmark::State& state)
{
    // Kept for the other repetitions; removed from disk when the program ends.
    static std::map<qint64, std::unique_ptr<ReceiptFolder>> folders;
    // A size not seen before gets an empty pointer here, which the next lines fill. Later
    // repetitions of that size find the folder ready, and as this comes before the loop, writing
    // the files is never timed.
    std::unique_ptr<ReceiptFolder>& folder = folders[state.range(0)];
    if (!folder)
        folder = std::make_unique<ReceiptFolder>(state.range(0) * 1024);
    const ReceiptFolder& receipts = *folder;
    QTemporaryDir into;
    Exporter::BundleResult result;
    for (auto _ : state) {
        // The result is declared outside the loop because the counters below read it after the
        // last turn.
        result = Exporter::yearEndBundle(
            largeLibrary(), receipts.store, kLastYear, IncomeBasis::accrual, into.path(), true, std::nullopt);
        // Clearing up is not timed, but it has to happen in each turn so that the next bundle
        // finds the target directory as the first did. The archive is removed separately, and only
        // if one was made.
        state.PauseTiming();
        QDir(result.folder).removeRecursively();
        if (result.zip)
            QFile::remove(*result.zip);
        state.ResumeTiming();
    }
    state.counters["pdfs"] = double(result.invoicePDFs);
    state.counters["receipts"] = double(result.receipts);
    state.counters["zipped"] = result.zip ? 1 : 0;
}

} // namespace

BENCHMARK(invoicesTenYears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(linesTenYears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(paymentsTenYears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(expensesTenYears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(clients)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(profitAndLossOneYear)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(taxTenYears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
// The arguments are KiB: 4 gives receipt files of 4,096 bytes and 128 gives files of 131,072. Each
// size is measured three times with one bundle a repetition, and only the aggregates are printed.
BENCHMARK(yearEndBundleOfTheLastYear)
    ->Arg(4)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

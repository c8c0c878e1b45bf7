// Whether a receipt coming in is filed already, in a library folder of 20,000 receipt files, 5,000
// of each of four sizes: the intake asks on the worker that reads the receipt. The filed files of a
// size differ only in their last bytes, so that telling them from a new receipt of their size by
// their bytes means reading each whole. They hold nothing else (so that they take no room on the
// disk), and are in the system's cache after the first reading, as in a program that has been
// filing receipts. A filed file is read the first time a receipt of its size is asked about, and
// its digest kept for the next start; a later question reads only the receipt asked about.
#include "LibraryStore/FiledReceipts.h"
#include "LibraryStore/LibraryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kSizes[] = { 40'000, 120'000, 250'000, 500'000 };
constexpr int kEachSize = 5'000;
constexpr int kMonths = 60;
constexpr qint64 kReceiptSize = kSizes[3]; // the size of the receipts asked about

// A file of `size` bytes that ends in `tail` and holds nothing before it.
QString writeFile(const QString& path, qint64 size, const QByteArray& tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size) || !file.seek(size - tail.size())
        || file.write(tail) != tail.size())
        qFatal("Could not write %s", qPrintable(path));
    return path;
}

QByteArray tailOf(int index)
{
    return QByteArray::number(index).rightJustified(16, '0');
}

struct ReceiptsFolder {
    QTemporaryDir scratch;
    QString folder = scratch.path() + QStringLiteral("/Library");
    QString fresh; // a receipt of the size asked about that is not filed
    QString copy; // the same bytes as a receipt filed
    QStringList ofEachSize; // a receipt not filed of each size

    ReceiptsFolder()
    {
        const QString receipts = LibraryStore(folder).receiptsFolder();
        QStringList months;
        for (int month = 0; month < kMonths; ++month) {
            months.append(receipts + QString::asprintf("/%04d-%02d/", 2021 + month / 12, 1 + month % 12));
            QDir().mkpath(months.last());
        }
        int index = 0;
        for (const qint64 size : kSizes) {
            for (int each = 0; each < kEachSize; ++each, ++index)
                writeFile(
                    months.at(index % kMonths) + QString::number(index) + QStringLiteral(".pdf"), size, tailOf(index));
        }
        for (const qint64 size : kSizes)
            ofEachSize.append(writeFile(scratch.path() + QStringLiteral("/%1.pdf").arg(size), size, "not filed"));
        fresh = writeFile(scratch.path() + QStringLiteral("/fresh.pdf"), kReceiptSize, "a receipt not filed");
        copy = writeFile(scratch.path() + QStringLiteral("/copy.pdf"), kReceiptSize, tailOf(index - 1));
    }
};

ReceiptsFolder& receiptsFolder()
{
    static ReceiptsFolder folder;
    return folder;
}

// The first receipt that comes to books just opened, with no digests kept from before: the filed
// files of its size are read.
void firstQuestion(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(LibraryStore(folder.folder).receiptDigestsFile());
        state.ResumeTiming();
        FiledReceipts filed { LibraryStore(folder.folder) };
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
    }
}

// The same at a later start, with the digests kept by the one before, which had read every file.
void firstQuestionWithDigestsKept(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    {
        FiledReceipts filed { LibraryStore(folder.folder) };
        for (const QString& file : folder.ofEachSize)
            (void)filed.sameAs(file);
    }
    for (auto _ : state) {
        FiledReceipts filed { LibraryStore(folder.folder) };
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
    }
}

// Every later receipt that is new.
void laterQuestion(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    FiledReceipts filed { LibraryStore(folder.folder) };
    (void)filed.sameAs(folder.fresh);
    for (auto _ : state)
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
}

// A receipt that is filed already.
void receiptFiledAlready(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    FiledReceipts filed { LibraryStore(folder.folder) };
    (void)filed.sameAs(folder.fresh);
    for (auto _ : state) {
        const QStringList same = filed.sameAs(folder.copy);
        if (same.size() != 1)
            state.SkipWithError("the copy was not found");
        benchmark::DoNotOptimize(same);
    }
}

} // namespace

BENCHMARK(firstQuestion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(firstQuestionWithDigestsKept)->Unit(benchmark::kMillisecond);
BENCHMARK(laterQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(receiptFiledAlready)->Unit(benchmark::kMillisecond);

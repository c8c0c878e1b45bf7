// Whether a receipt coming in is filed already, in a library folder of 20,000 receipt files, 5,000
// of each of four sizes: the intake asks on the worker that reads the receipt. The filed files of a
// size differ only in their last bytes, so that telling them from a new receipt of their size by
// their bytes means reading each whole. They hold nothing else (so that they take no room on the
// disk), and are in the system's cache after the first reading, as in a program that has been
// filing receipts.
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
        fresh = writeFile(scratch.path() + QStringLiteral("/fresh.pdf"), kReceiptSize, "a receipt not filed");
        copy = writeFile(scratch.path() + QStringLiteral("/copy.pdf"), kReceiptSize, tailOf(index - 1));
    }
};

ReceiptsFolder& receiptsFolder()
{
    static ReceiptsFolder folder;
    return folder;
}

// The first receipt that comes to books just opened.
void firstQuestion(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    for (auto _ : state) {
        FiledReceipts filed(folder.folder);
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
    }
}

// Every later receipt that is new.
void laterQuestion(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    FiledReceipts filed(folder.folder);
    (void)filed.sameAs(folder.fresh);
    for (auto _ : state)
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
}

// A receipt that is filed already.
void receiptFiledAlready(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    FiledReceipts filed(folder.folder);
    (void)filed.sameAs(folder.fresh);
    for (auto _ : state) {
        const QStringList same = filed.sameAs(folder.copy);
        if (same.size() != 1)
            state.SkipWithError("the copy was not found");
        benchmark::DoNotOptimize(same);
    }
}

} // namespace

BENCHMARK(firstQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(laterQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(receiptFiledAlready)->Unit(benchmark::kMillisecond);

// Whether a receipt coming in is filed already, in a library folder of 100,000 receipt files (the
// large library's ten years): the first question lists the folder's receipts with their sizes,
// which the intake asks once for the books open, on the worker that reads the receipt; every later
// question reads only the filed files of the same size. The folder's entries are in the system's
// cache after the first listing, as they are in a program that has been filing receipts.
#include "LibraryStore/FiledReceipts.h"
#include "LibraryStore/LibraryStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 100'000;
constexpr int kMonths = 120;

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Could not write %s", qPrintable(path));
    return path;
}

struct ReceiptsFolder {
    QTemporaryDir scratch;
    QString folder = scratch.path() + QStringLiteral("/Library");
    QString copy; // the same bytes as a receipt filed, a picture of 1 MB
    QString fresh; // a receipt of a size no filed file has

    ReceiptsFolder()
    {
        const QString receipts = LibraryStore(folder).receiptsFolder();
        QStringList months;
        for (int month = 0; month < kMonths; ++month) {
            months.append(receipts + QString::asprintf("/%04d-%02d/", 2016 + month / 12, 1 + month % 12));
            QDir().mkpath(months.last());
        }
        // Files of the sizes of receipts, from a small PDF to a large photo, holding nothing (so
        // that they take no room): a file of the same size is read only as far as its first bytes.
        QRandomGenerator dice(770);
        for (int index = 0; index < kFiles; ++index) {
            QFile file(months.at(index % kMonths) + QString::number(index) + QStringLiteral(".jpg"));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(dice.bounded(30'000, 3'000'000)))
                qFatal("Could not make %s", qPrintable(file.fileName()));
        }
        QByteArray picture(1'000'000, Qt::Uninitialized);
        for (char& byte : picture)
            byte = char(dice.bounded(256));
        writeFile(months.first() + QStringLiteral("photo.jpg"), picture);
        copy = writeFile(scratch.path() + QStringLiteral("/copy.jpg"), picture);
        fresh = writeFile(scratch.path() + QStringLiteral("/fresh.jpg"), QByteArray(3'100'000, 'x'));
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
    (void)filed.known();
    for (auto _ : state)
        benchmark::DoNotOptimize(filed.sameAs(folder.fresh));
}

// A receipt that is filed already: it and the filed one are read whole.
void receiptFiledAlready(benchmark::State& state)
{
    ReceiptsFolder& folder = receiptsFolder();
    FiledReceipts filed(folder.folder);
    (void)filed.known();
    for (auto _ : state) {
        const QStringList same = filed.sameAs(folder.copy);
        if (same.isEmpty())
            state.SkipWithError("the copy was not found");
        benchmark::DoNotOptimize(same);
    }
}

} // namespace

BENCHMARK(firstQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(laterQuestion)->Unit(benchmark::kMicrosecond);
BENCHMARK(receiptFiledAlready)->Unit(benchmark::kMillisecond);

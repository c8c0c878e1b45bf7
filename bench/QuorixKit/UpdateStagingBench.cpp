// A 50 MB update from the moment its last byte arrived to a validated staged folder: the signature
// check over the whole archive, unpacking into the staging folder and the check of the application.
// The archive holds a 30 MB program that compresses like machine code and 34 MB of resources that
// are compressed already (stored as they are).
#include "Updater/UpdateLogic.h"
#include "Updater/UpdateStaging.h"
#include "support/UpdateFixtures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using UpdateFixtures::ZipEntry;

namespace {

// Bytes that deflate to about half their size, as a program's do.
QByteArray programLike(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((random.bounded(4) == 0) ? random.bounded(256) : (i % 64));
    return bytes;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

const QByteArray& archive()
{
    static const QByteArray zip = [] {
        QList<ZipEntry> entries = UpdateFixtures::applicationEntries(u"Vorra"_s, u"2.0"_s);
        entries[2].data = programLike(30 << 20);
        for (int i = 0; i < 17; ++i)
            entries.append(ZipEntry { "Vorra/resources/image-" + QByteArray::number(i) + ".png", randomBytes(2 << 20),
                ZipEntry::Kind::file, 0644, true });
        // The installed folder holds only what its manifest lists.
        return UpdateFixtures::makeZip(UpdateFixtures::withManifest(entries));
    }();
    return zip;
}

void verifyAndStage(benchmark::State& state)
{
    const UpdateFixtures::KeyPair keys = UpdateFixtures::makeKeyPair();
    const QByteArray& zip = archive();
    const QString signature = keys.sign(zip);
    QTemporaryDir caches;
    const QString root = UpdateStaging::stagingRoot(caches.path(), UpdateFixtures::identifier);
    for (auto _ : state) {
        if (!UpdateLogic::verify(zip, signature, keys.publicKey))
            state.SkipWithError("signature refused");
        const QString staged = UpdateStaging::stage(zip, u"2.0"_s, root);
        benchmark::DoNotOptimize(UpdateStaging::validate(staged, UpdateFixtures::identifier, u"2.0"_s));
    }
    state.counters["archive MB"] = double(zip.size()) / (1 << 20);
}
BENCHMARK(verifyAndStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void verifyOnly(benchmark::State& state)
{
    const UpdateFixtures::KeyPair keys = UpdateFixtures::makeKeyPair();
    const QByteArray& zip = archive();
    const QString signature = keys.sign(zip);
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateLogic::verify(zip, signature, keys.publicKey));
}
BENCHMARK(verifyOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

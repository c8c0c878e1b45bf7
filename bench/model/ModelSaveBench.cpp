// How long a save holds the main thread, and how long loading the large library takes, on the
// large fixture library.
#include "AppModel.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct Setup {
    QTemporaryDir temp;
    QString folder;

    Setup()
    {
        folder = temp.filePath(QStringLiteral("Library"));
        LibraryStore(folder).save(makeLargeLibrary());
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

int argc = 1;
char name[] = "ModelSaveBench";
char* argv[] = { name, nullptr };
QCoreApplication& application()
{
    static QCoreApplication app(argc, argv);
    return app;
}
} // namespace

static void loadToLoaded(benchmark::State& state)
{
    application();
    AppModel model(setup().folder, std::make_shared<ManualScheduler>());
    for (auto _ : state) {
        model.load();
        benchmark::DoNotOptimize(model.loaded());
    }
}
BENCHMARK(loadToLoaded)->Unit(benchmark::kMillisecond)->Iterations(5);

// The main thread's share of one save: the copy of the books and the start of the worker.
static void saveMainThreadShare(benchmark::State& state)
{
    application();
    auto time = std::make_shared<ManualScheduler>();
    AppModel model(setup().folder, time);
    model.load();
    QSignalSpy finished(&model, &AppModel::saveFinished);
    for (auto _ : state) {
        model.changeLib([](Library& lib) { lib.business.phone += QLatin1Char('1'); });
        time->advance(AppModel::kSaveDelayMs);
        state.PauseTiming();
        finished.wait(20000);
        state.ResumeTiming();
    }
}
BENCHMARK(saveMainThreadShare)->Unit(benchmark::kMillisecond)->Iterations(5);

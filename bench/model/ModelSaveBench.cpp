// How long a save holds the main thread, how long the main thread stalls while an edit is saved,
// how much memory a save takes, and how long loading the large library takes, on the large fixture
// library.
#include "AppModel/AppModel.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <vector>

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

// A memory figure of the process ("VmHWM" the peak so far, "VmRSS" now), in megabytes.
double memoryMB(const QByteArray& figure)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(figure + ':'))
            return line.mid(figure.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Starts the peak over from the memory in use now; what earlier work freed is given back first.
void restartPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void editBusinessPhone(AppModel& model, ManualScheduler& time)
{
    model.books().changeLib([](Library& lib) { lib.business.phone += QLatin1Char('1'); });
    time.advance(AppModel::kSaveDelayMs);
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
        benchmark::DoNotOptimize(model.books().loaded());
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
    QSignalSpy finished(&model.books(), &OpenBooks::saveFinished);
    for (auto _ : state) {
        model.books().changeLib([](Library& lib) { lib.business.phone += QLatin1Char('1'); });
        time->advance(AppModel::kSaveDelayMs);
        state.PauseTiming();
        finished.wait(20000);
        state.ResumeTiming();
    }
}
BENCHMARK(saveMainThreadShare)->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak memory of the process that loads the large library and saves one edit, against the size of
// the library file: the peak of the load, and the peak while the edit is saved. Run it alone
// (--benchmark_filter), so that no other benchmark's books are in memory.
static void autosavePeakMemory(benchmark::State& state)
{
    application();
    const double fileMB = double(QFile(LibraryStore(setup().folder).fileURL()).size()) / (1024 * 1024);
    restartPeak();
    auto time = std::make_shared<ManualScheduler>();
    AppModel model(setup().folder, time);
    model.load();
    const double loadPeak = memoryMB("VmHWM");
    QSignalSpy finished(&model.books(), &OpenBooks::saveFinished);
    std::vector<double> savePeaks;
    double beforeSave = 0;
    for (auto _ : state) {
        restartPeak();
        beforeSave = memoryMB("VmRSS");
        editBusinessPhone(model, *time);
        finished.wait(60000);
        savePeaks.push_back(memoryMB("VmHWM"));
    }
    const double savePeak = *std::max_element(savePeaks.begin(), savePeaks.end());
    state.counters["fileMB"] = fileMB;
    state.counters["loadPeakMB"] = loadPeak;
    state.counters["beforeSaveMB"] = beforeSave;
    state.counters["savePeakMB"] = savePeak;
    state.counters["peakPerFile"] = std::max(loadPeak, savePeak) / fileMB;
}
BENCHMARK(autosavePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The main thread's longest stall while an edit is made and saved: the longest gap between the
// ticks of a 1 ms timer, the edit made from the event loop as a key press would be. Run it on two
// cores (taskset -c 0,1) to see the save's threads compete with the window's.
static void editAndAutosaveLongestStall(benchmark::State& state)
{
    application();
    auto time = std::make_shared<ManualScheduler>();
    AppModel model(setup().folder, time);
    model.load();
    QSignalSpy finished(&model.books(), &OpenBooks::saveFinished);
    // A first save outside the measure, which also lets the work begun by the load end.
    editBusinessPhone(model, *time);
    finished.wait(60000);
    std::vector<double> stalls;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        QEventLoop loop;
        QObject::connect(
            &model.books(), &OpenBooks::saveFinished, &loop, [&] { QTimer::singleShot(50, &loop, &QEventLoop::quit); },
            Qt::SingleShotConnection);
        ticks.start();
        QTimer::singleShot(50, &model, [&] { editBusinessPhone(model, *time); });
        loop.exec();
        stalls.push_back(double(longest) / 1e6);
    }
    state.counters["medianStallMs"] = median(stalls);
    state.counters["longestStallMs"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(editAndAutosaveLongestStall)->Unit(benchmark::kMillisecond)->Iterations(7);

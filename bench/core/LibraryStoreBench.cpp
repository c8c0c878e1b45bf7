// Loading and saving the large library: the library file is read and decoded whole at every
// launch, and written whole (with the day's backup at the first save of a day) after every edit.
// CPU times are of the whole process: saving writes the file on a few threads.
#include "LibraryStore/LibraryStore.h"
#include "support/LargeLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct LargeFolder {
    QTemporaryDir scratch;
    Library library = makeLargeLibrary();
    LibraryStore store { scratch.path() + QStringLiteral("/Library") };

    LargeFolder() { store.save(library); }
    QString todaysBackup() const
    {
        return store.backupsFolder() + QStringLiteral("/vorra-") + Day::today().iso() + QStringLiteral(".json");
    }
};

LargeFolder& largeFolder()
{
    static LargeFolder folder;
    return folder;
}

// Each load also lets go of the books of the load before, as a switch of library does.
void loadLargeLibrary(benchmark::State& state)
{
    LargeFolder& folder = largeFolder();
    for (auto _ : state) {
        std::optional<Library> loaded = folder.store.load();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["fileMB"] = double(QFile(folder.store.fileURL()).size()) / 1e6;
}

// The load at launch: no books before to let go of.
void loadLargeLibraryAtLaunch(benchmark::State& state)
{
    LargeFolder& folder = largeFolder();
    std::optional<Library> loaded;
    for (auto _ : state) {
        loaded = folder.store.load();
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

// The first save of a day: the library file and the day's backup, then the backups are pruned.
void saveLargeLibraryWithBackup(benchmark::State& state)
{
    LargeFolder& folder = largeFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(folder.todaysBackup());
        state.ResumeTiming();
        folder.store.save(folder.library);
    }
}

// Every later save of the day: the library file only.
void saveLargeLibrary(benchmark::State& state)
{
    LargeFolder& folder = largeFolder();
    for (auto _ : state)
        folder.store.save(folder.library);
}

// Two turns a repetition, timed by the clock on the wall and by the CPU time of every thread.
void timedAsAWholeProcess(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

} // namespace

BENCHMARK(loadLargeLibrary)->Apply(timedAsAWholeProcess);
BENCHMARK(loadLargeLibraryAtLaunch)->Apply(timedAsAWholeProcess);
BENCHMARK(saveLargeLibraryWithBackup)->Apply(timedAsAWholeProcess);
BENCHMARK(saveLargeLibrary)->Apply(timedAsAWholeProcess);

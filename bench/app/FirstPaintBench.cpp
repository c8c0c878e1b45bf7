// From process start to the first painted main window, and to its first paint with the books in,
// on the large library and on empty books, offscreen: each run starts FirstPaintProbe (the program
// itself) and waits for its "painted".
#include "LibraryStore/LibraryStore.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Setup {
    QTemporaryDir temp;
    QString large;
    QString empty;

    Setup()
    {
        large = temp.filePath(u"Large"_s);
        LibraryStore(large).save(makeLargeLibrary());
        empty = temp.filePath(u"Empty"_s);
        LibraryStore(empty).save(Library());
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

QString probe()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"FirstPaintProbe"_s);
}
} // namespace

// Books 0: the large library; 1: an empty one (what the program itself costs). Filled 0: the
// window's first paint; 1: its first paint with the books in (they are read while it is drawn).
static void processStartToFirstPaint(benchmark::State& state)
{
    const Setup& ready = setup();
    const QString folder = state.range(0) == 0 ? ready.large : ready.empty;
    for (auto _ : state) {
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"VORRA_LIBRARY_DIR"_s, folder);
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        if (state.range(1) == 1)
            environment.insert(u"FIRST_PAINT_UNTIL"_s, u"filled"_s);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        program.start(probe(), {});
        bool painted = false;
        while (!painted && program.waitForReadyRead(20000))
            painted = program.readAll().contains("painted");
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        program.waitForFinished(5000);
        if (!painted) {
            state.SkipWithError("the program never painted its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(processStartToFirstPaint)
    ->ArgNames({ "emptyBooks", "filled" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

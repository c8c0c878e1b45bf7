// How long the settings window takes to open on the large fixture library: made, shown and drawn
// once, offscreen, then closed; and what a keystroke costs while it is open.
#include "AppModel/AppModel.h"
#include "Pieces/SetUp.h"
#include "SettingsView/SettingsWindow.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Setup {
    QTemporaryDir temp;
    AppModel model;

    Setup()
        : model(temp.filePath(QStringLiteral("Library")), std::make_shared<ManualScheduler>())
    {
        model.books().setLib(makeLargeLibrary());
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// Opens the window on a page, lets it draw into its backing store, and closes it.
void openAndClose(benchmark::State& state, int page)
{
    Setup& s = setup();
    for (auto _ : state) {
        auto* window = new SettingsWindow(s.model);
        window->setCurrentIndex(page);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

static void openSettingsWindow(benchmark::State& state)
{
    openAndClose(state, 0);
}
BENCHMARK(openSettingsWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly();

// The Expenses page looks at every expense for the categories in use.
static void openSettingsOnExpenses(benchmark::State& state)
{
    openAndClose(state, 3);
}
BENCHMARK(openSettingsOnExpenses)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A keystroke in the business name with the window open: the write and every page's redraw.
static void keystrokeWithWindowOpen(benchmark::State& state)
{
    Setup& s = setup();
    SettingsWindow window(s.model);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        s.model.books().changeLib([](Library& library) { library.business.name += QLatin1Char('x'); });
        QApplication::processEvents();
    }
}
BENCHMARK(keystrokeWithWindowOpen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform's notes on what it cannot do for a window would be timed too.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setOrganizationName(QStringLiteral("Vorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorra"));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once

// What the benchmarks of the screens share: one model over the large library, made at first use and
// kept to the end of the program, whose time moves on a manual scheduler only when a benchmark says
// so, so no save is ever written; a screen shown in a window of the main window's size less the
// rail; and drawing a screen into a picture. A program that makes its application before the first
// use keeps its own; otherwise the first use makes an offscreen one with the look set up.
#include "AppModel/AppModel.h"
#include "Pieces/SetUp.h"
#include "Theme/Theme.h"
#include "ViewsApplication.h"
#include "support/LargeLibrary.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

struct LargeBooks {
    QTemporaryDir temp;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<AppModel> model;
    // The books as loaded, for benchmarks that put them back.
    Library large;

    static LargeBooks& get()
    {
        static LargeBooks instance;
        return instance;
    }

private:
    LargeBooks()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "bench";
            static char* argv[] = { name, nullptr };
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(argc, argv);
            setUpApplication();
        }
        model = std::make_unique<AppModel>(temp.filePath(QStringLiteral("Library")), scheduler);
        large = makeLargeLibrary();
        model->books().setLib(large);
    }
};

// The main window's size less the rail.
inline constexpr QSize kScreenSize { 1320 - Theme::railWidth, 820 };

// A screen over the large books (or over the model given) in a window of its own, shown and activated.
template <typename View>
struct ScreenWindow {
    QWidget window;
    View* view;

    explicit ScreenWindow(AppModel& model = *LargeBooks::get().model)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new View(model);
        layout->addWidget(view);
        window.resize(kScreenSize);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

// Runs each case of a screen's benchmark `iterations` times in each of five repetitions, in
// milliseconds, and reports only the aggregates: BENCHMARK(name)->Apply(fiveRepetitionsOf<10>).
template <int iterations>
void fiveRepetitionsOf(benchmark::internal::Benchmark* cases)
{
    cases->Unit(benchmark::kMillisecond)->Iterations(iterations)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Times making a screen in its window until its first picture. Before each, the books change
// (untimed) so that the screen works its lists out afresh, as after loading; the window's going is
// not timed either.
template <typename View>
void timeOpening(benchmark::State& state)
{
    AppModel& model = *LargeBooks::get().model;
    for (auto _ : state) {
        state.PauseTiming();
        model.books().changeLib([](Library&) {});
        state.ResumeTiming();
        auto* screen = new ScreenWindow<View>;
        benchmark::DoNotOptimize(screen->window.grab());
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Scrolls a list a screenful on at each step, back to the top past its end.
class ScreenfulScroller {
public:
    explicit ScreenfulScroller(QAbstractScrollArea& list)
        : m_list(list)
        , m_bar(list.verticalScrollBar())
    {
    }

    void step()
    {
        m_value = (m_value + m_list.viewport()->height()) % std::max(1, m_bar->maximum());
        m_bar->setValue(m_value);
    }

private:
    QAbstractScrollArea& m_list;
    QScrollBar* m_bar;
    int m_value = 0;
};

// The home and reports screens' benchmarks: the large books on a fixed day within them, the reports
// on that day's financial year.
namespace ScreenBench {

// The last month of the large library's books.
inline constexpr char today[] = "2025-03-20";

inline AppModel& model()
{
    static AppModel& instance = []() -> AppModel& {
        AppModel& made = *LargeBooks::get().model;
        made.screenState().setReportFY(made.books().lib().fy(Day::today()));
        return made;
    }();
    return instance;
}

// A change of the books that every figure must be worked out again for.
inline void touchBooks()
{
    model().books().changeLib([](Library& lib) { lib.business.phone += QLatin1Char('1'); });
}

// The screen at the window's size less the rail, shown, as a user would see it.
inline void show(QWidget& screen)
{
    screen.resize(kScreenSize);
    screen.show();
    QApplication::processEvents();
}

// Draws the screen as it shows now into a picture of its size.
inline void paint(QWidget& screen)
{
    static QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.size() != screen.size())
        image = QImage(screen.size(), QImage::Format_ARGB32_Premultiplied);
    screen.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// The screen over the model, made and shown at its first use and kept to the end of the program.
template <typename View>
View& screen()
{
    static View* view = [] {
        auto* made = new View(model());
        show(*made);
        return made;
    }();
    return *view;
}

// Times the screen worked out again and drawn after each change of the books (the change itself
// not timed).
template <typename View>
void timeRefreshAfterChanges(benchmark::State& state, View& view)
{
    for (auto _ : state) {
        state.PauseTiming();
        touchBooks();
        state.ResumeTiming();
        view.refresh();
        paint(view);
    }
}

inline int run(int argc, char** argv)
{
    qputenv("VORRA_TODAY", today);
    ViewsApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    model();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ScreenBench

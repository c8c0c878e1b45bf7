// The expenses screen on the large library (100,000 expenses): opening it, a keystroke in the
// search until the list shows the result, a screenful of rows scrolled and drawn, and a click on
// an expense until its editor is filled. Time moves on the model's scheduler only when a benchmark
// says so, so no save is ever written.
#include "AppModel/AppModel.h"
#include "ExpensesView/EditorHeader.h"
#include "ExpensesView/ExpenseEditor.h"
#include "ExpensesView/ExpenseListColumn.h"
#include "ExpensesView/ExpenseListView.h"
#include "ExpensesView/ExpensesView.h"
#include "Fields/SearchField.h"
#include "Fixtures/LargeLibrary.h"
#include "RootView/DeferredRefresh.h"
#include "Theme/Appearance.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int argc = 1;
char name[] = "ExpensesViewBench";
char* argv[] = { name, nullptr };

struct Setup {
    QApplication* app;
    QTemporaryDir temp;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<AppModel> model;

    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        Theme::setUpApplication();
        model = std::make_unique<AppModel>(temp.filePath(u"Library"_s), scheduler);
        model->setLib(makeLargeLibrary());
        model->setScreen(Screen::expenses);
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

AppModel& model()
{
    return *setup().model;
}

// The screen in a window of the main window's size less the rail.
struct ScreenWindow {
    QWidget window;
    ExpensesView* view;

    ScreenWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ExpensesView(model());
        layout->addWidget(view);
        window.resize(1124, 820);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

} // namespace

// From making the screen to its first picture, with nothing selected (as after loading), and with
// an expense open.
static void openScreen(benchmark::State& state)
{
    setup();
    model().setExpenseSearch(QString());
    model().setExpenseFilter(ExpenseFilter::all);
    model().setSelectedExpense(
        state.range(0) == 1 ? std::optional<QUuid>(model().lib().expenses.at(500).id) : std::nullopt);
    for (auto _ : state) {
        state.PauseTiming();
        model().changeLib([](Library&) {}); // the list is worked out afresh, as after loading
        state.ResumeTiming();
        auto* screen = new ScreenWindow;
        benchmark::DoNotOptimize(screen->window.grab());
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    model().setSelectedExpense(std::nullopt);
}
BENCHMARK(openScreen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A character typed into (or taken off) the search field, until the list has drawn the result.
static void searchKeystroke(benchmark::State& state)
{
    setup();
    model().setSelectedExpense(std::nullopt);
    ScreenWindow screen;
    QLineEdit* search = screen.view->list()->search()->lineEdit();
    search->setFocus();
    QTest::keyClicks(search, u"tra"_s);
    screen.view->deferredRefresh()->flush();
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0)
            QTest::keyClick(search, Qt::Key_V);
        else
            QTest::keyClick(search, Qt::Key_Backspace);
        screen.view->deferredRefresh()->flush(); // the refresh the keystroke asked for
        screen.view->list()->view()->viewport()->repaint();
    }
    model().setExpenseSearch(QString());
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);

// A screenful of rows scrolled to and drawn.
static void paintScreenful(benchmark::State& state)
{
    setup();
    model().setSelectedExpense(std::nullopt);
    ScreenWindow screen;
    ExpenseListView* rows = screen.view->list()->view();
    QScrollBar* bar = rows->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + rows->viewport()->height()) % std::max(1, bar->maximum());
        bar->setValue(value);
        rows->viewport()->repaint();
    }
}
BENCHMARK(paintScreenful)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

// A click on a row until the editor of that expense is built and filled.
static void selectFillsEditor(benchmark::State& state)
{
    setup();
    model().setSelectedExpense(std::nullopt);
    ScreenWindow screen;
    ExpenseListView* rows = screen.view->list()->view();
    const QPoint second = rows->visualRect(rows->model()->index(2, 0)).center();
    const QPoint third = rows->visualRect(rows->model()->index(3, 0)).center();
    int turn = 0;
    for (auto _ : state) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, turn++ % 2 == 0 ? second : third);
        screen.view->deferredRefresh()->flush();
        if (!screen.view->editor() || screen.view->editor()->header()->vendor()->text().isEmpty())
            state.SkipWithError("no editor");
    }
    model().setSelectedExpense(std::nullopt);
}
BENCHMARK(selectFillsEditor)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

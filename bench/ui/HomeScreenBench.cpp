// The home screen on the large library: working out every figure after a change of the books and
// drawing the screen, and moving to another month.
#include "../support/LargeBooks.h"

#include "HomeView/HomeView.h"

namespace {

HomeView& home()
{
    return ScreenBench::screen<HomeView>();
}

// A change of the books, then the whole screen worked out again and drawn.
void changedBooks(benchmark::State& state)
{
    ScreenBench::timeRefreshAfterChanges(state, home());
}
BENCHMARK(changedBooks)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Previous month" and "This month" in turn: the month's figures and the year strip worked out,
// the rest taken as it was.
void otherMonth(benchmark::State& state)
{
    HomeView& view = home();
    bool back = true;
    for (auto _ : state) {
        if (back)
            view.showPreviousMonth();
        else
            view.showThisMonth();
        back = !back;
        ScreenBench::paint(view);
    }
}
BENCHMARK(otherMonth)->Unit(benchmark::kMillisecond)->MinTime(2);

// Drawing alone, nothing changed.
void paintOnly(benchmark::State& state)
{
    HomeView& view = home();
    view.refresh();
    for (auto _ : state)
        ScreenBench::paint(view);
}
BENCHMARK(paintOnly)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char** argv)
{
    return ScreenBench::run(argc, argv);
}

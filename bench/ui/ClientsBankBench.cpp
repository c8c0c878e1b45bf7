// The Clients and Bank screens on the large library (50,000 bank lines): opening each, the
// suggestions of one open line, and matching the clear-cut lines among 10,000 open ones until the
// screen shows the result. Time moves on the model's scheduler only when asked, so no save runs.
#include "../support/LargeBooks.h"
#include "../support/Settle.h"
#include "AppModel/AppModel.h"
#include "AppModel/BankActions.h"
#include "AppModel/BankSuggestions.h"
#include "AppModel/BookFigures.h"
#include "BankImport/Matcher.h"
#include "BankView/BankLineModel.h"
#include "BankView/BankListView.h"
#include "BankView/BankView.h"
#include "ClientsView/ClientsView.h"
#include "Theme/Appearance.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

AppModel& model()
{
    return *LargeBooks::get().model;
}

void BM_ClientsScreenOpens(benchmark::State& state)
{
    model().selection().setSelectedClient(model().books().lib().clients.at(0).id);
    for (auto _ : state) {
        ScreenWindow<ClientsView> screen;
        screen.window.grab(); // the first picture
        benchmark::DoNotOptimize(screen.view);
    }
}
BENCHMARK(BM_ClientsScreenOpens)->Unit(benchmark::kMillisecond);

void BM_BankScreenOpensOnAllLines(benchmark::State& state)
{
    model().screenState().setBankFilter(BankFilter::all);
    for (auto _ : state) {
        ScreenWindow<BankView> screen;
        screen.window.grab(); // the first picture
        benchmark::DoNotOptimize(screen.view);
    }
    state.counters["lines"] = double(model().books().lib().transactions.size());
}
BENCHMARK(BM_BankScreenOpensOnAllLines)->Unit(benchmark::kMillisecond);

// The first visit as the user sees it: the screen made and shown, the event loop turned until the
// list has laid out its rows (however it spreads that work), and the first picture with the cards
// drawn. Arg: the tab (0 To match, 2 All).
void BM_BankScreenFirstVisitLaidOut(benchmark::State& state)
{
    model().screenState().setBankFilter(BankFilter(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        ScreenWindow<BankView> screen;
        settleEvents();
        screen.window.grab();
        rows = screen.view->lines()->rowCount();
    }
    state.counters["rows"] = rows;
    model().screenState().setBankFilter(BankFilter::toMatch);
}
BENCHMARK(BM_BankScreenFirstVisitLaidOut)->ArgName("tab")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same while the books are not indexed yet (the screen visited before the index begun at launch
// is in): the cards are drawn at once, their suggestions come once the index is made at a low
// priority. Arg: the tab (0 To match, 2 All).
void BM_BankScreenFirstVisitBeforeIndex(benchmark::State& state)
{
    model().screenState().setBankFilter(BankFilter(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        model().bookFigures().bankSuggestions().forget();
        state.ResumeTiming();
        ScreenWindow<BankView> screen;
        settleEvents();
        screen.window.grab();
        state.PauseTiming();
        while (screen.view->suggestions().waiting())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        state.ResumeTiming();
    }
    model().screenState().setBankFilter(BankFilter::toMatch);
}
BENCHMARK(BM_BankScreenFirstVisitBeforeIndex)
    ->ArgName("tab")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The suggestions of one open line as a card asks for them after the books changed: the index is
// made again, then the line is scored.
void BM_SuggestionsOfOneLine(benchmark::State& state)
{
    const Library& library = model().books().lib();
    std::vector<BankTransaction> open;
    for (const BankTransaction& line : library.transactions) {
        if (line.isOpen())
            open.push_back(line);
    }
    size_t next = 0;
    for (auto _ : state) {
        BankSuggestions suggestions;
        benchmark::DoNotOptimize(suggestions.forLine(library, open.at(next++ % open.size())));
    }
}
BENCHMARK(BM_SuggestionsOfOneLine)->Unit(benchmark::kMillisecond);

// The same while the books stay as they are: the index is kept and only the line is scored.
void BM_SuggestionsOfOneLineIndexKept(benchmark::State& state)
{
    const Library& library = model().books().lib();
    std::vector<BankTransaction> open;
    for (const BankTransaction& line : library.transactions) {
        if (line.isOpen())
            open.push_back(line);
    }
    const Matcher::Index index(library);
    index.suggestions(open.front(), BankSuggestions::kDayWindow);
    size_t next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.suggestions(open.at(next++ % open.size()), BankSuggestions::kDayWindow));
    }
    state.counters["open"] = double(open.size());
}
BENCHMARK(BM_SuggestionsOfOneLineIndexKept)->Unit(benchmark::kMicrosecond);

// The suggestions of one open line right after an edit of the books, the screen's suggestions kept:
// the index is brought up to date with the edit (an expense's amount, a payment on an invoice, a
// line linked to an expense), then the line is scored.
void BM_SuggestionsAfterAChange(benchmark::State& state)
{
    const Library books = model().books().lib();
    std::vector<BankTransaction> open;
    for (const BankTransaction& line : books.transactions) {
        if (line.isOpen())
            open.push_back(line);
    }
    BankSuggestions suggestions;
    suggestions.forLine(books, open.front());
    suggestions.forLine(books, open.back());
    Library library = books;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qsizetype at = qsizetype(next * 7919);
        switch (next % 3) {
        case 0:
            library.expenses[at % library.expenses.size()].amount += 100;
            break;
        case 1:
            library.documents[at % library.documents.size()].payments.append(
                Payment(Day::today(), 100, 0, PaymentMethod::bank));
            break;
        default:
            library.transactions[at % library.transactions.size()].expenseID
                = library.expenses.at(at % library.expenses.size()).id;
        }
        const BankTransaction& line = open.at(next++ % open.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(suggestions.forLine(library, line));
    }
}
BENCHMARK(BM_SuggestionsAfterAChange)->Unit(benchmark::kMillisecond)->Iterations(60);

// 10,000 open lines matched in one click, the screen shown on To match redrawn after it.
void BM_MatchTheObviousOnes(benchmark::State& state)
{
    Library books = LargeBooks::get().large;
    qint64 open = 0;
    for (BankTransaction& line : books.transactions) {
        if (!line.isOpen())
            continue;
        if (open < 10'000)
            ++open;
        else
            line.ignored = true;
    }
    model().screenState().setBankFilter(BankFilter::toMatch);
    for (auto _ : state) {
        state.PauseTiming();
        model().books().setLib(books);
        ScreenWindow<BankView> screen;
        screen.window.grab(); // the first picture
        state.ResumeTiming();
        const QFuture<void> landed = BankActions::matchObvious(model());
        while (!landed.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        screen.view->refreshNow();
        screen.window.grab();
    }
    state.counters["open"] = double(open);
    model().books().setLib(LargeBooks::get().large);
}
BENCHMARK(BM_MatchTheObviousOnes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc_, char** argv_)
{
    benchmark::Initialize(&argc_, argv_);
    LargeBooks::get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The expense actions and the expense list on the large fixture library (100,000 expenses): each
// action's work on the main thread (the write of the books runs later, off it, and is left out).
#include "AppModel/AppModel.h"
#include "AppModel/BookFigures.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ExpenseList.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
const Library& largeLibrary()
{
    static const Library library = makeLargeLibrary();
    return library;
}

int argc = 1;
char name[] = "ExpenseBench";
char* argv[] = { name, nullptr };
QCoreApplication& application()
{
    static QCoreApplication app(argc, argv);
    return app;
}

// A model holding the large library; not loaded, so no write is ever scheduled.
struct Bench {
    std::shared_ptr<ManualScheduler> time = std::make_shared<ManualScheduler>();
    AppModel model { QStringLiteral("/nonexistent/Library"), time };

    Bench()
    {
        application();
        model.books().setLib(largeLibrary());
        // As on screen: the list has been shown once.
        model.sortedExpenses();
    }
    // An expense in the middle of the list, a different one for each step.
    QUuid middle(qsizetype step) const { return model.books().lib().expenses.at(40'000 + step % 20'000).id; }
};
} // namespace

static void updateExpense(benchmark::State& state)
{
    Bench bench;
    qsizetype step = 0;
    for (auto _ : state) {
        Expense expense = *bench.model.books().lib().expense(bench.middle(step++));
        expense.vendor += u'x';
        expense.tax += 100;
        ExpenseActions::update(bench.model, expense);
    }
}
BENCHMARK(updateExpense)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

static void deleteSelectedExpense(benchmark::State& state)
{
    Bench bench;
    qsizetype step = 0;
    for (auto _ : state) {
        const QUuid id = bench.middle(step++);
        bench.model.selection().setSelectedExpense(id);
        ExpenseActions::deleteExpense(bench.model, id);
    }
}
BENCHMARK(deleteSelectedExpense)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

static void undoDelete(benchmark::State& state)
{
    Bench bench;
    qsizetype step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExpenseActions::deleteExpense(bench.model, bench.middle(step++));
        state.ResumeTiming();
        bench.model.toast().pressAction();
    }
}
BENCHMARK(undoDelete)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

static void newExpense(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpenseActions::newExpense(bench.model, false));
}
BENCHMARK(newExpense)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

static void makeRecurring(benchmark::State& state)
{
    Bench bench;
    qsizetype step = 0;
    for (auto _ : state)
        ExpenseActions::makeRecurring(bench.model, bench.middle(step++), Frequency::monthly);
}
BENCHMARK(makeRecurring)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// A search text the list has not seen on the same books: only the filtering.
static void sortedExpensesNewSearch(benchmark::State& state)
{
    Bench bench;
    bench.model.screenState().setExpenseSearch(u"warm up"_s);
    bench.model.sortedExpenses();
    const QStringList texts = { u"a"_s, u"tea"_s, u"cab"_s, u"12"_s, u"office supplies"_s, u"zzz"_s };
    qsizetype step = 0;
    for (auto _ : state) {
        bench.model.screenState().setExpenseSearch(
            texts[step % texts.size()] + QString::number(step / texts.size() % 2 ? 1 : 0));
        ++step;
        benchmark::DoNotOptimize(bench.model.sortedExpenses());
    }
}
BENCHMARK(sortedExpensesNewSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

static void sortedExpensesUnchanged(benchmark::State& state)
{
    Bench bench;
    bench.model.screenState().setExpenseSearch(u"tea"_s);
    bench.model.sortedExpenses();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.model.sortedExpenses());
}
BENCHMARK(sortedExpensesUnchanged)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The list after an edit of the books: the order again, the edited expense's texts again.
static void sortedExpensesAfterAnEdit(benchmark::State& state)
{
    Bench bench;
    bench.model.screenState().setExpenseSearch(state.range(0) ? u"tea"_s : QString());
    bench.model.sortedExpenses();
    qsizetype step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Expense expense = *bench.model.books().lib().expense(bench.middle(step++));
        expense.vendor += u'x';
        ExpenseActions::update(bench.model, expense);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.model.sortedExpenses());
    }
}
BENCHMARK(sortedExpensesAfterAnEdit)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The first list on books just loaded, with a search text: every expense's texts made once.
static void sortedExpensesFirstSearch(benchmark::State& state)
{
    std::optional<Bench> bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.reset();
        bench.emplace();
        bench->model.screenState().setExpenseSearch(u"tea"_s);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench->model.sortedExpenses());
    }
}
BENCHMARK(sortedExpensesFirstSearch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

namespace {
// One change of the books of the kind an edit makes, a different expense at each step.
enum class Change { appended, appendedEarlier, dateEdited, vendorEdited };

void change(Library& library, Change kind, qsizetype step)
{
    RecordList<Expense>& expenses = library.expenses;
    Expense& middle = expenses[40'000 + step % 20'000];
    switch (kind) {
    case Change::appended:
    case Change::appendedEarlier: {
        // A new expense as Ctrl+N makes one: dated later than any, or on the day of one in the middle.
        Expense expense(kind == Change::appended ? Day(2026, 1, 1) : middle.date);
        expense.vendor = u"New vendor"_s;
        expenses.append(expense);
        break;
    }
    case Change::dateEdited:
        middle.date = middle.date.addingDays(step % 2 ? 40 : -40);
        break;
    case Change::vendorEdited:
        middle.vendor += u'x';
        break;
    }
}
} // namespace

// The list's order after one change of the books, on its own (no search, no filter): the books
// changed as an edit changes them, then the list asked for.
static void expenseOrderAfterAChange(benchmark::State& state)
{
    application();
    Library library = largeLibrary();
    ExpenseList list;
    quint64 revision = 1;
    list.sorted(library, revision, ExpenseFilter::all, {});
    qsizetype step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change(library, Change(state.range(0)), step++);
        ++revision;
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.sorted(library, revision, ExpenseFilter::all, {}));
    }
}
BENCHMARK(expenseOrderAfterAChange)
    ->ArgName("change")
    ->Arg(int(Change::appended))
    ->Arg(int(Change::appendedEarlier))
    ->Arg(int(Change::dateEdited))
    ->Arg(int(Change::vendorEdited))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The rail's counts of expenses without an amount and of open bank lines after one change of the
// expenses.
static void railCountsAfterAChange(benchmark::State& state)
{
    Bench bench;
    BookFigures& figures = bench.model.bookFigures();
    figures.expensesWithoutAmount();
    figures.openBankLines();
    qsizetype step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.model.books().changeLib([&](Library& library) { change(library, Change(state.range(0)), step++); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(figures.expensesWithoutAmount());
        benchmark::DoNotOptimize(figures.openBankLines());
    }
}
BENCHMARK(railCountsAfterAChange)
    ->ArgName("change")
    ->Arg(int(Change::appended))
    ->Arg(int(Change::vendorEdited))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

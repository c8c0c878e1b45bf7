// Suggesting a category on the large library: the receipt intake asks once per receipt, the bank
// import once per statement line. Each iteration asks for one vendor of a mixed set (stored vendors
// that no rule catches, bank narrations, vendors the books have never seen).
#include "Books/CategorySuggestion.h"
#include "support/LargeLibrary.h"

#include <benchmark/benchmark.h>

namespace {

struct Books {
    Library library = makeLargeLibrary();
    QList<QString> vendors;

    Books()
    {
        Library withoutRules = library;
        withoutRules.rules.clear();
        const CategorySuggestion::Index index(library);
        const CategorySuggestion::Index ruleless(withoutRules);
        for (qsizetype i = 0; i < library.expenses.size() && vendors.size() < 40; i += 997) {
            const QString& vendor = library.expenses.at(i).vendor;
            // Only vendors that reach the scan of the books: a rule would answer before it.
            if (index.suggest(vendor) == ruleless.suggest(vendor))
                vendors.append(vendor);
        }
        for (qsizetype i = 0; i < library.transactions.size() && vendors.size() < 60; i += 2503)
            vendors.append(library.transactions.at(i).text);
        vendors << QStringLiteral("Zephyr Quantum Outfitters") << QStringLiteral("Café Lumière")
                << QStringLiteral("A1 Store 24x7") << QString();
    }
};

Books& books()
{
    static Books shared;
    return shared;
}

void suggestCategoryPlain(benchmark::State& state)
{
    Books& b = books();
    qsizetype next = 0;
    for (auto _ : state) {
        std::optional<QUuid> category = suggestCategory(b.library, b.vendors.at(next));
        benchmark::DoNotOptimize(category);
        next = (next + 1) % b.vendors.size();
    }
    state.counters["expenses"] = double(b.library.expenses.size());
}
BENCHMARK(suggestCategoryPlain)->Unit(benchmark::kMillisecond);

void suggestCategoryIndexed(benchmark::State& state)
{
    Books& b = books();
    const CategorySuggestion::Index index(b.library);
    qsizetype next = 0;
    for (auto _ : state) {
        std::optional<QUuid> category = index.suggest(b.vendors.at(next));
        benchmark::DoNotOptimize(category);
        next = (next + 1) % b.vendors.size();
    }
}
BENCHMARK(suggestCategoryIndexed)->Unit(benchmark::kMillisecond);

void buildSuggestionIndex(benchmark::State& state)
{
    Books& b = books();
    for (auto _ : state) {
        CategorySuggestion::Index index(b.library);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(buildSuggestionIndex)->Unit(benchmark::kMillisecond);

} // namespace

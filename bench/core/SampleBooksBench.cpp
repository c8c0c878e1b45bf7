// Building the sample books (≤ 200 ms): the application builds them afresh each time the user opens
// them, and the self-test and the screenshots build them too. Drawing the two sample receipt
// pictures and the logo belongs to the same opening, so it is measured beside it.
#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleLogo.h"
#include "Fixtures/TestReceipts.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildSampleBooks(benchmark::State& state)
{
    const Day today(2026, 10, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(Fixtures::demoLibrary(today));
}
BENCHMARK(BM_BuildSampleBooks)->Unit(benchmark::kMillisecond);

void BM_DrawSampleReceiptPicturesAndLogo(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fixtures::receiptImage(Fixtures::cafeReceipt()));
        benchmark::DoNotOptimize(Fixtures::receiptImage(Fixtures::hardwareReceipt()));
        benchmark::DoNotOptimize(Fixtures::logoImage());
    }
}
BENCHMARK(BM_DrawSampleReceiptPicturesAndLogo)->Unit(benchmark::kMillisecond);

} // namespace

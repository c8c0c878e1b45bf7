// The document PDF is drawn again on every edit of the invoice being previewed, so a usual invoice
// must come out well inside a frame (a 20-line invoice ≤ 20 ms), a very long one must not stall the
// preview (1,000 lines ≤ 1 s), and its page must turn into a picture quickly (≤ 50 ms at 1,000 px).
#include "InvoicePDF/InvoicePDF.h"
#include "PDFCanvas/PDFPages.h"
#include "support/InvoiceSamples.h"

#include <benchmark/benchmark.h>

namespace {

const Day kToday(2025, 6, 15);

void renderLines(benchmark::State& state, int count)
{
    const Library library = InvoiceSamples::library();
    const Document invoice = InvoiceSamples::invoiceWithLines(library, count);
    const QImage logo = InvoiceSamples::logo();
    for (auto _ : state)
        benchmark::DoNotOptimize(InvoicePDF::render(invoice, library, logo, kToday));
}

void BM_InvoiceOf20LinesToPDF(benchmark::State& state)
{
    renderLines(state, 20);
}
BENCHMARK(BM_InvoiceOf20LinesToPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvoiceOf1000LinesToPDF(benchmark::State& state)
{
    renderLines(state, 1000);
}
BENCHMARK(BM_InvoiceOf1000LinesToPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvoicePageTo1000PixelImage(benchmark::State& state)
{
    const Library library = InvoiceSamples::library();
    const Document invoice = InvoiceSamples::samples(library).first().document;
    const QByteArray pdf = InvoicePDF::render(invoice, library, InvoiceSamples::logo(), kToday);
    for (auto _ : state) {
        const QList<QImage> pages = PDFPages::images(pdf, 1000, 1);
        if (pages.size() != 1)
            state.SkipWithError("the page was not rendered");
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_InvoicePageTo1000PixelImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

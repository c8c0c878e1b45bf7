// Drawing a document page and rendering a page picture: the invoice preview redraws and re-renders
// on every edit, so both must stay well inside a frame budget (rendering an A4 page ≤ 50 ms).
#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"
#include "PDFCanvas/PDFPages.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSizeF kA4(595.28, 841.89);

// An invoice-like page of 60 text runs: 20 rows of a wrapped description, a quantity and an amount.
QByteArray drawPage()
{
    const QColor ink = CanvasColor::hex(u"1D1B18", 1.0);
    const PDFCanvas::Style body { PDFCanvas::font(u"AvenirNext-Regular"_s, 8.6), ink };
    const PDFCanvas::Style number { PDFCanvas::font(u"AvenirNext-Medium"_s, 8.6), ink, PDFCanvas::Align::right };
    PDFCanvas canvas(kA4, u"Tax Invoice INV/2025-26/001"_s, u"Lakshmi & Sons"_s);
    canvas.beginPage();
    canvas.fill(QRectF(40, 40, 515.28, 24), CanvasColor::hex(u"1F5C4A", 0.07), 4);
    double y = 70;
    for (int row = 0; row < 20; ++row) {
        const double height = canvas.text(
            u"Consulting services for the warehouse layout, phase %1, with drawings and site visits"_s.arg(row + 1),
            body, 40, y, 280);
        canvas.text(QString::number(row + 1), number, 330, y, 60);
        canvas.text(u"₹ 1,18,000.00"_s, number, 400, y, 155.28);
        y += height + 6;
        canvas.line(QPointF(40, y - 3), QPointF(555.28, y - 3), CanvasColor::hex(u"1D1B18", 0.12), 0.5);
    }
    return canvas.finish();
}

void BM_DrawPageOf60TextRunsToPDF(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(drawPage());
}
BENCHMARK(BM_DrawPageOf60TextRunsToPDF)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_RenderA4PageAt1000Pixels(benchmark::State& state)
{
    const QByteArray pdf = drawPage();
    for (auto _ : state) {
        const QList<QImage> pages = PDFPages::images(pdf, 1000, 1);
        if (pages.size() != 1)
            state.SkipWithError("the page was not rendered");
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_RenderA4PageAt1000Pixels)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

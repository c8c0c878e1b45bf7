#include "PDFReading/BoundedPDF.h"
#include "PDFReading/PDFChecks.h"
#include "VorraCore/PDFReading/HonestPDFs.h"
#include "VorraCore/PDFReading/PDFBombs.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// What the program's checks of a PDF from outside cost before any helper reads it: the time of each
// refusal of the files the tests refuse, and of files whose predicted rows are one byte each or
// whose many parts lead to one they share, with the work the checks count for them and how many
// times over they read the file (readsPerByte, what object streams inflate to counted with it). A
// unit of work is meant to cost about what looking at one byte does, a few nanoseconds, whatever
// the file: the time of a unit (nsPerUnit) shows where the count prices a shape below its cost,
// which a bound on the count (the fuzz target's) cannot see.

namespace {

constexpr qsizetype kMebibyte = 1024 * 1024;

struct Shape {
    const char* name;
    std::function<QByteArray()> make;
};

// The files the tests refuse before any helper starts, as a receipt is read.
const std::vector<Shape>& refusedFiles()
{
    static const std::vector<Shape> shapes = [] {
        const qsizetype lines = qsizetype(7.9 * 1024 * 1024) / 14;
        const auto packed = [lines](PDFBombs::Written written, QList<std::pair<int, QByteArray>> beside = {}) {
            return [=] { return PDFBombs::drawingListedInAPackedPage(written, lines, 10'000, beside); };
        };
        const auto flate = [](const QByteArray& text) { return PDFBombs::deflated(text); };
        const auto lateLZW = [](const QByteArray& text) { return PDFBombs::lzw(text, false); };
        const auto pngRows = [](const QByteArray& text) { return PDFBombs::deflated(PDFBombs::pngRows(text, 5)); };
        return std::vector<Shape> {
            { "drawing bomb", [] { return PDFBombs::contentBomb(1'500'000); } },
            { "strings left open", [] { return PDFBombs::unclosedStrings(30'000); } },
            { "comments unended", [] { return PDFBombs::unendedComments(30'000); } },
            { "nodes inside strings", [] { return PDFBombs::nodesInsideStrings(5'000); } },
            { "object streams past the largest",
                [] { return PDFBombs::inflatingObjectStreams(30, 8 * kMebibyte + 1); } },
            { "object streams cut short",
                [] { return PDFBombs::inflatingObjectStreams(30, 7 * kMebibyte, PDFBombs::Ending::cutShort); } },
            { "one page listed 20,000 times", [] { return PDFBombs::onePageListed(20'000); } },
            { "shared kids", [] { return PDFBombs::sharedKids(1'000, 5'000); } },
            { "tree 3,000 deep", [] { return PDFBombs::deepPageTree(3'000); } },
            { "LZW /EarlyChange 0", packed({ "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", lateLZW }) },
            { "/EarlyChange packed elsewhere",
                packed({ "/Filter /LZWDecode /DecodeParms << /EarlyChange 9 0 R >>", lateLZW }, { { 9, "0" } }) },
            { "/Filter packed elsewhere", packed({ "/Filter 9 0 R", flate }, { { 9, "/FlateDecode" } }) },
            { "/Filter list packed elsewhere", packed({ "/Filter [9 0 R]", flate }, { { 9, "/FlateDecode" } }) },
            { "/DecodeParms packed elsewhere",
                packed({ "/Filter /FlateDecode /DecodeParms 9 0 R", pngRows },
                    { { 9, "<< /Predictor 12 /Columns 5 >>" } }) },
            { "/Predictor packed elsewhere",
                packed({ "/Filter /FlateDecode /DecodeParms << /Predictor 9 0 R /Columns 5 >>", pngRows },
                    { { 9, "12" } }) },
            { "/Columns packed elsewhere",
                packed({ "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 9 0 R >>", pngRows },
                    { { 9, "5" } }) },
            { "second /Filter", packed({ "/Filter /LZWDecode /Also << /Filter /FlateDecode >>", flate }) },
            { "no filter", packed({ {}, [](const QByteArray& text) { return text; } }) },
            { "/Crypt after Flate", packed({ "/Filter [/FlateDecode /Crypt]", flate }) },
        };
    }();
    return shapes;
}

void refuse(benchmark::State& state)
{
    const Shape& shape = refusedFiles()[size_t(state.range(0))];
    const QByteArray pdf = shape.make();
    BoundedPDF::Limits limits;
    limits.helper = u"/nonexistent/vorra-pdf-reader"_s;
    state.SetLabel(shape.name);
    for (auto _ : state) {
        if (BoundedPDF::read(pdf, 3, { { 0, 520.0 } }, limits).outcome != BoundedPDF::Outcome::tooComplex) {
            state.SkipWithError("the file was not refused");
            return;
        }
    }
}
BENCHMARK(refuse)
    ->DenseRange(0, int(refusedFiles().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Files of a few kilobytes whose streams are spaces written a row at a time with a predictor, each
// as much as the bounds let through: object streams (four, each 4 MiB) or drawing data (sixteen),
// rows of one byte beside the same bytes in rows of a thousand.
const std::vector<Shape>& predictedFiles()
{
    using PDFBombs::RowsIn;
    static const std::vector<Shape> shapes {
        { "object streams, PNG rows of 1",
            [] { return PDFBombs::predictedRows(4, 4 * kMebibyte, 1, true, RowsIn::objectStreams); } },
        { "object streams, TIFF rows of 1",
            [] { return PDFBombs::predictedRows(4, 4 * kMebibyte, 1, false, RowsIn::objectStreams); } },
        { "object streams, PNG rows of 1000",
            [] { return PDFBombs::predictedRows(4, 4 * kMebibyte, 1000, true, RowsIn::objectStreams); } },
        { "drawings, PNG rows of 1",
            [] { return PDFBombs::predictedRows(16, 4 * kMebibyte, 1, true, RowsIn::drawings); } },
        { "drawings, TIFF rows of 1",
            [] { return PDFBombs::predictedRows(16, 4 * kMebibyte, 1, false, RowsIn::drawings); } },
        { "drawings, PNG rows of 1000",
            [] { return PDFBombs::predictedRows(16, 4 * kMebibyte, 1000, true, RowsIn::drawings); } },
        { "a receipt's drawing bomb", [] { return PDFBombs::contentBomb(1'500'000); } },
    };
    return shapes;
}

// Both checks of the reading of a shape, as a receipt is read; the work they count, the time of a
// unit, and how many times over they read the file.
void checkShape(benchmark::State& state, const Shape& shape)
{
    const QByteArray pdf = shape.make();
    state.SetLabel(shape.name);
    qint64 units = 0;
    qint64 read = 0;
    bool refused = false;
    const BoundedPDF::TreeBounds bounds;
    for (auto _ : state) {
        BoundedPDF::CheckWork work;
        PDFObjects::Objects objects(pdf, { bounds.largestObjectStream, bounds.objectStreamBytes }, work);
        const BoundedPDF::Checked checked
            = BoundedPDF::check(objects, bounds, BoundedPDF::kLargestStream, BoundedPDF::kLargestContent);
        refused = checked.contentTooLarge || checked.tree != BoundedPDF::PageTree::sound;
        units = work.done();
        read = objects.bytesRead();
    }
    state.counters["kilobytes"] = double(pdf.size()) / 1024;
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["readsPerByte"] = double(read) / double(pdf.size());
    state.counters["units"] = double(units);
    state.counters["nsPerUnit"] = benchmark::Counter(
        double(units) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void checkPredictedRows(benchmark::State& state)
{
    checkShape(state, predictedFiles()[size_t(state.range(0))]);
}
BENCHMARK(checkPredictedRows)
    ->DenseRange(0, int(predictedFiles().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Files whose many parts lead to one part they share, or whose many drawings draw one: receipts as
// ordinary writers write them, which the checks pass, object streams that each lead to one chain of
// lists listing the next four times over, forms that draw themselves or one another, a drawing whose
// dictionary names filters in dictionaries inside it, and one dictionary of resources naming many
// forms shared by as many pages in a tree of nodes of 100 kids, each page drawing one form of its own
// (at sizes doubling, so that work growing faster than the file shows).
const std::vector<Shape>& sharedParts()
{
    using PDFBombs::ChainEnd;
    static const std::vector<Shape> shapes {
        { "50 forms sharing resources", [] { return HonestPDFs::formsSharingResources(50); } },
        { "a form saved 200 times", [] { return HonestPDFs::formSavedOver(200); } },
        { "1 page of 200 lines in groups", [] { return HonestPDFs::drawnInGroups(1, 200); } },
        { "20 pages of 12 lines in groups", [] { return HonestPDFs::drawnInGroups(20, 12); } },
        { "100 pages of 12 lines in groups", [] { return HonestPDFs::drawnInGroups(100, 12); } },
        { "100 pages in groups saved 1,000 times",
            [] { return HonestPDFs::savedAgain(HonestPDFs::drawnInGroups(100, 12), 1'000); } },
        { "a letterhead on 300 pages", [] { return HonestPDFs::letterheadOnEveryPage(300); } },
        { "2,000 forms sharing their forms", [] { return HonestPDFs::formsSharingTheirForms(2'000); } },
        { "300 pages sharing resources", [] { return HonestPDFs::pagesSharingResources(300); } },
        { "200 forms drawing one", [] { return HonestPDFs::formsDrawingOneForm(200); } },
        { "a logo of 64 colour spaces on 100 pages", [] { return HonestPDFs::logoWithColourSpaces(100, 64); } },
        { "forms drawing each other", [] { return PDFBombs::formsDrawingEachOther(); } },
        { "a form drawing itself 1,000 times", [] { return PDFBombs::formDrawingItself(1'000); } },
        { "a chain of 1,000 forms", [] { return PDFBombs::chainOfForms(1'000); } },
        { "a chain of 100,000 forms", [] { return PDFBombs::chainOfForms(100'000); } },
        { "a drawing's filter in 60 dictionaries inside its own",
            [] { return PDFBombs::filterInNestedDictionaries(60, 7 * kMebibyte); } },
        { "5,000 pages sharing resources of 5,000 forms", [] { return PDFBombs::sharedResourcesOfManyForms(5'000); } },
        { "10,000 pages sharing resources of 10,000 forms",
            [] { return PDFBombs::sharedResourcesOfManyForms(10'000); } },
        { "20,000 pages sharing resources of 20,000 forms",
            [] { return PDFBombs::sharedResourcesOfManyForms(20'000); } },
        { "300 streams leading to a chain",
            [] { return PDFBombs::streamsSharingAChain(300, 40, 4, ChainEnd::found); } },
        { "300 streams leading to a chain that ends unfound",
            [] { return PDFBombs::streamsSharingAChain(300, 40, 4, ChainEnd::missing); } },
    };
    return shapes;
}

void checkSharedParts(benchmark::State& state)
{
    checkShape(state, sharedParts()[size_t(state.range(0))]);
}
BENCHMARK(checkSharedParts)
    ->DenseRange(0, int(sharedParts().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

#include "PDFCanvas/ImageFile.h"
#include "PDFReading/BoundedPDF.h"
#include "Receipts/ReceiptParser.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"
#include "VorraCore/PDFReading/PDFBombs.h"
#include "VorraCore/Receipts/ReceiptPictures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

// A full one-page shop receipt read from a photo (text recognition), from a PDF with its text
// layer, and the heuristics alone on the lines recognition gave for it; and the check of a large
// PDF's page tree that every PDF from outside passes before it is read.

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 720;
constexpr double kGap = 5;
const Day kToday(2025, 6, 15);

struct Files {
    QTemporaryDir dir;
    QString photo;
    QString pdf;

    Files()
    {
        const QList<ReceiptPictures::Row> rows = ReceiptPictures::longReceipt();
        // 1,000 × 1,800 pixels.
        photo = dir.filePath(u"receipt.png"_s);
        ImageFile::writePNG(ReceiptPictures::picture(rows, kWidth, kHeight, 2.5, kGap), photo);
        pdf = dir.filePath(u"receipt.pdf"_s);
        QFile out(pdf);
        if (out.open(QIODevice::WriteOnly))
            out.write(ReceiptPictures::pdfWithText(rows, kWidth, kHeight, kGap));
    }
};

// What the receipt says, with the text as read.
ReceiptGuess expectedGuess(const QString& text)
{
    ReceiptGuess guess;
    guess.vendor = u"Kesar Textile House"_s;
    guess.date = Day(2025, 3, 12);
    guess.total = 619500;
    guess.tax = 29500;
    guess.taxSplit = { 14750, 14750, 0, 0 };
    guess.gstin = GSTIN::make(u"27", u"AAPFU0939F", u'1');
    guess.currency = u"INR"_s;
    guess.text = text;
    return guess;
}

const Files& files()
{
    static const Files instance;
    return instance;
}

void scanReceiptPhoto(benchmark::State& state)
{
    const QString path = files().photo;
    // The engine is made once per thread; the first reading pays for loading its model.
    const ReceiptGuess first = ReceiptScanner::scan(path, DateOrder::dmy, kToday).guess;
    if (first != expectedGuess(first.text)) {
        state.SkipWithError("the photo was misread");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReceiptScanner::scan(path, DateOrder::dmy, kToday));
}
BENCHMARK(scanReceiptPhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void scanTextLayerPDF(benchmark::State& state)
{
    const QString path = files().pdf;
    const ReceiptGuess first = ReceiptScanner::scan(path, DateOrder::dmy, kToday).guess;
    if (first != expectedGuess(first.text)) {
        state.SkipWithError("the PDF was misread");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReceiptScanner::scan(path, DateOrder::dmy, kToday));
}
BENCHMARK(scanTextLayerPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void parseRecognisedReceipt(benchmark::State& state)
{
    const QStringList lines = ReceiptReader::lines(files().photo);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReceiptParser::parse(lines, DateOrder::dmy, kToday));
}
BENCHMARK(parseRecognisedReceipt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A hundred pages, each drawing a picture of a megabyte of noise: the page tree is checked on the
// file's text, which is looked through whole for its objects.
void pageTreeOfAHundredMegabytePDF(benchmark::State& state)
{
    QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", {} };
    QByteArray kids;
    QRandomGenerator noise(7);
    QByteArray picture(1024 * 1024, Qt::Uninitialized);
    for (int page = 0; page < 100; ++page) {
        const qsizetype number = objects.size() + 1;
        kids += QByteArray::number(number) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /P "
            + QByteArray::number(number + 1) + " 0 R >> >> >>");
        noise.fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
        objects.append("<< /Type /XObject /Subtype /Image /Width 512 /Height 512 /BitsPerComponent 8 "
                       "/ColorSpace /DeviceGray /Length "
            + QByteArray::number(picture.size()) + " >>\nstream\n" + picture + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 100 >>";
    const QByteArray pdf = PDFBombs::pdf(objects);
    if (BoundedPDF::pageTree(pdf) != BoundedPDF::PageTree::sound) {
        state.SkipWithError("the page tree was taken for a loop or too complex");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(BoundedPDF::pageTree(pdf));
}
BENCHMARK(pageTreeOfAHundredMegabytePDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Files whose page tree or resources sit in an object stream whose rows are predicted, refused by the
// checks before any helper would start: a page listing a drawing of 7.9 MiB ten thousand times (0),
// and forms nested nine deep, ten to a level (1).
void refuseWhatAPredictedObjectStreamHolds(benchmark::State& state)
{
    const PDFBombs::Rows rows { "<< /Predictor 12 /Columns 23 >>",
        [](const QByteArray& data) { return PDFBombs::pngRows(data, 23); } };
    const QByteArray pdf = state.range(0) == 0
        ? PDFBombs::drawingListedInAPackedPage(rows, qsizetype(7.9 * 1024 * 1024) / 14, 10'000)
        : PDFBombs::nestedDrawingsWithPackedResources(9, 10, rows);
    BoundedPDF::Limits limits;
    limits.helper = u"/nonexistent/vorra-pdf-reader"_s;
    for (auto _ : state) {
        if (BoundedPDF::read(pdf, 3, { { 0, 520.0 } }, limits).outcome != BoundedPDF::Outcome::tooComplex) {
            state.SkipWithError("the file was not refused");
            return;
        }
    }
}
BENCHMARK(refuseWhatAPredictedObjectStreamHolds)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

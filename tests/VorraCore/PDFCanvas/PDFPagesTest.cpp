/*
 * Makes PDFs with PDFCanvas and checks the pictures PDFPages::images renders from them: one opaque
 * picture a page, as wide as asked, its height following the page's shape. pdfWithPages supplies
 * documents of chosen page sizes, with a bar at the top and white below to tell drawn pixels from
 * blank ones. The other tests cover the limit on pages, pictures too large to make, bytes that
 * cannot be read, and several threads working at once.
 */
#include "PDFCanvas/PDFPages.h"
#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"

#include <QBuffer>
#include <QImageWriter>
#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSizeF kA4Page(595.28, 841.89);

// A PDF with one page of each size, each with a black bar across its top.
QByteArray pdfWithPages(const QList<QSizeF>& sizes)
{
    // With an empty list the canvas still needs a usable size, which value() supplies without
    // reading out of range.
    PDFCanvas canvas(sizes.value(0, kA4Page), u"Pages"_s, u"Test"_s);
    for (const QSizeF& size : sizes) {
        canvas.beginPage();
        // Cairo applies a new size to the current page only while nothing has been drawn on it, so
        // this stands after beginPage and before the fill.
        cairo_pdf_surface_set_size(cairo_get_target(canvas.ctx()), size.width(), size.height());
        canvas.fill(QRectF(0, 0, size.width(), 10), CanvasColor::gray(0, 1), 0);
    }
    return canvas.finish();
}

} // namespace

TEST(PDFPages, RendersEveryPageAtTheAskedWidthOnWhite)
{
    const QByteArray pdf = pdfWithPages({ kA4Page, QSizeF(420, 240), kA4Page });
    const QList<QImage> pages = PDFPages::images(pdf, 1000);
    ASSERT_EQ(pages.size(), 3);
    // 841.89 × 1000 / 595.28 = 1414.28, which becomes 1414; the middle page gives 240 × 1000 / 420
    // = 571.4, so 571.
    EXPECT_EQ(pages[0].size(), QSize(1000, 1414));
    EXPECT_EQ(pages[1].size(), QSize(1000, 571)); // scaled by its own factor
    EXPECT_EQ(pages[2].size(), QSize(1000, 1414));
    for (const QImage& page : pages) {
        EXPECT_FALSE(page.hasAlphaChannel());
        EXPECT_EQ(page.pixel(500, page.height() - 2), qRgb(255, 255, 255));
        // The bar of 10 points is about 17 rows high on the A4 pages and 24 on the small one, so
        // row 5 lies inside it on each.
        EXPECT_EQ(page.pixel(500, 5), qRgb(0, 0, 0));
    }
    // Down to a width of 1, where the height of 1.41 still leaves a picture of one pixel.
    const struct {
        double width;
        QSize size;
    } rows[] = { { 800, QSize(800, 1131) }, { 520, QSize(520, 735) }, { 1, QSize(1, 1) } };
    for (const auto& row : rows) {
        const QList<QImage> sized = PDFPages::images(pdfWithPages({ kA4Page }), row.width);
        ASSERT_EQ(sized.size(), 1);
        EXPECT_EQ(sized[0].size(), row.size) << row.width;
    }
}

// Thumbnails ask for the first page only, and a page whose picture would be huge is left out.
TEST(PDFPages, LimitsPagesAndSkipsHugePictures)
{
    const QByteArray fifty = pdfWithPages(QList<QSizeF>(50, kA4Page));
    const QList<QImage> first = PDFPages::images(fifty, 520, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].size(), QSize(520, 735));
    // A limit of zero gives no pages and does not mean unlimited; leaving the limit out gives them
    // all.
    EXPECT_EQ(PDFPages::images(fifty, 520, 0).size(), 0);
    EXPECT_EQ(PDFPages::images(fifty, 520).size(), 50);

    // At 520 pixels wide the middle page is scaled 52 times and would be 748,800 rows high. It is
    // dropped and its neighbours kept, so a position in the result need not be the page's number.
    const QList<QImage> pages = PDFPages::images(pdfWithPages({ kA4Page, QSizeF(10, 14400), kA4Page }), 520);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].size(), QSize(520, 735));
    EXPECT_EQ(pages[1].size(), QSize(520, 735));
    EXPECT_TRUE(PDFPages::images(fifty, 100000).isEmpty());
}

TEST(PDFPages, UnreadableBytesGiveNoPages)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(QImage(8, 8, QImage::Format_RGB32));
    // Two pages, so the damaged copies below may give at most two pictures.
    const QByteArray pdf = pdfWithPages({ kA4Page, kA4Page });

    const QByteArray unreadable[] = {
        QByteArray(),
        png,
        QByteArrayLiteral("%PDF-1.5\n%garbage that is not a document"),
        QByteArray(4096, '\0'),
    };
    for (const QByteArray& bytes : unreadable)
        EXPECT_TRUE(PDFPages::images(bytes, 520).isEmpty());
    // The document is sound here; it is the width that cannot be used.
    EXPECT_TRUE(PDFPages::images(pdf, 0).isEmpty());
    EXPECT_TRUE(PDFPages::images(pdf, std::nan("")).isEmpty());
    // A damaged document gives what can be read of it, never a crash.
    for (qsizetype cut = 16; cut < pdf.size(); cut += pdf.size() / 23) {
        // Each step tries two kinds of damage at the same place: the file cut off there, and then
        // the whole file with one byte replaced. Writing to `damaged` gives it bytes of its own,
        // so `pdf` stays whole for the next step.
        QByteArray damaged = pdf.left(cut);
        EXPECT_LE(PDFPages::images(damaged, 100).size(), 2);
        damaged = pdf;
        damaged[cut] = '#';
        EXPECT_LE(PDFPages::images(damaged, 100).size(), 2);
    }
}

// The document preview and the receipt thumbnails draw and render off the main thread, several at once.
TEST(PDFPages, DrawsAndRendersOnSeveralThreadsAtOnce)
{
    // Shares no canvas or document between calls, so whatever the threads have in common lies
    // inside the libraries and the canvas code.
    const auto drawAndRender = [] {
        PDFCanvas canvas(kA4Page, u"Invoice"_s, u"Seller"_s);
        canvas.beginPage();
        const PDFCanvas::Style body { PDFCanvas::font(u"AvenirNext-Regular"_s, 8.6), CanvasColor::gray(0, 1) };
        double y = 40;
        for (int line = 0; line < 20; ++line)
            y += canvas.text(u"Line %1 of the document, ₹ 1,000.00"_s.arg(line), body, 40, y, 300) + 4;
        return PDFPages::images(canvas.finish(), 300);
    };
    const QList<QImage> expected = drawAndRender();
    // Checked before a thread is started: leaving the test with threads not yet joined would end
    // the whole program.
    ASSERT_EQ(expected.size(), 1);
    QList<QImage> results[4];
    std::vector<std::thread> threads;
    // Each thread writes to its own element of the array, so the results need no lock.
    for (QList<QImage>& result : results)
        threads.emplace_back([&result, &drawAndRender] { result = drawAndRender(); });
    // Joining comes before reading the results, which the threads may still be writing until then.
    for (std::thread& thread : threads)
        thread.join();
    for (const QList<QImage>& result : results)
        EXPECT_EQ(result, expected);
}

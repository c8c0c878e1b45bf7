/*
 * Draws on a PDFCanvas and reads the result back. A canvas built from a page size, title and
 * author gives its bytes through finish(), which QPdfDocument or PDFPages then opens; one built
 * from a size and a scale gives a picture through image(), whose pixels are checked directly or
 * through inkBounds. Coordinates are in points from the top left with y growing downwards, so a
 * pixel is found by multiplying by the scale. The PDF tests that draw call beginPage first, while
 * measuring needs no page and several bitmap tests draw without one.
 */
#include "PDFCanvas/PDFCanvas.h"
#include "CanvasTestSupport.h"
#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/CanvasSupport.h"
#include "PDFCanvas/PDFPages.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace CanvasTestSupport;

namespace {

// In points of 1/72 inch: 210 mm / 25.4 × 72 = 595.28 and 297 mm / 25.4 × 72 = 841.89.
const QSizeF kA4(595.28, 841.89);

// A near-black opaque style with 1.5 points between lines and no tracking, so tests that need
// other spacing change the field on a copy.
PDFCanvas::Style style(const QString& fontName, double size, PDFCanvas::Align align = PDFCanvas::Align::left)
{
    return PDFCanvas::Style { PDFCanvas::font(fontName, size), CanvasColor::hex(u"1D1B18", 1.0), align, 1.5, 0 };
}

// Keeps a PDF readable for as long as the document is used. The document reads from the buffer and
// the buffer points at the bytes, so the members stand in that order: they are built first to last
// and destroyed last to first, and neither is gone while something still reads it.
struct LoadedPDF {
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
    explicit LoadedPDF(QByteArray pdf)
        : bytes(std::move(pdf))
        , buffer(&bytes)
    {
        // The device has to be open before load, which reads from it at once; the first test
        // expects the status Ready as soon as the constructor returns.
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
};

} // namespace

TEST(PDFCanvas, WritesA4PagesWithDocumentInformationAndATextLayer)
{
    PDFCanvas canvas(kA4, u"Tax Invoice INV/2025-26/001"_s, u"Lakshmi & Sons"_s);
    canvas.beginPage();
    // The rupee sign lies outside Latin-1, so finding it again in the text layer shows that
    // characters are mapped back to Unicode and not just drawn.
    canvas.text(u"Amount due ₹ 1,18,000.00"_s, style(u"AvenirNext-DemiBold"_s, 12), 40, 40, 515.28);
    canvas.text(u"Bill to\nAcme Traders\nPune"_s, style(u"AvenirNext-Regular"_s, 8.6), 40, 80, 200);
    canvas.beginPage();
    canvas.text(u"Page two"_s, style(u"Charter-Bold"_s, 17), 40, 40, 200);
    canvas.beginPage(); // a page with nothing on it is still a page
    const QByteArray pdf = canvas.finish();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // A PDF canvas has no pixels to give, the counterpart of the empty bytes a bitmap canvas
    // returns from finish().
    EXPECT_EQ(canvas.image(), std::nullopt);

    LoadedPDF loaded(pdf);
    const QPdfDocument& document = loaded.document;
    // These two stop the test at once, since the page sizes and texts below mean nothing for a
    // document that did not load or has other pages.
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(document.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_NEAR(document.pagePointSize(page).width(), 595.28, 0.01);
        EXPECT_NEAR(document.pagePointSize(page).height(), 841.89, 0.01);
    }
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(), u"Tax Invoice INV/2025-26/001"_s);
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Author).toString(), u"Lakshmi & Sons"_s);
    // The creator is not passed in by the test; the canvas writes it by itself.
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Creator).toString(), u"Vorra"_s);

    // Extraction may add line breaks of its own between separately drawn texts, so the page is
    // searched for each piece and not compared as a whole.
    const QString first = loaded.document.getAllText(0).text();
    EXPECT_TRUE(first.contains(u"Amount due ₹ 1,18,000.00"_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"Acme Traders"_s)) << first.toStdString();
    EXPECT_TRUE(loaded.document.getAllText(1).text().contains(u"Page two"_s));
}

TEST(PDFCanvas, BitmapCanvasHasNoPDFBytes)
{
    PDFCanvas canvas(QSizeF(120, 120), 2);
    canvas.beginPage();
    // finish() is called before image() here, and the picture must still be there afterwards.
    EXPECT_TRUE(canvas.finish().isEmpty());
    const auto image = canvas.image();
    ASSERT_TRUE(image.has_value());
    // 120 points at a scale of 2 make 240 pixels a side, so 239 is the last valid row and column
    // below.
    EXPECT_EQ(image->size(), QSize(240, 240));
    EXPECT_FALSE(image->hasAlphaChannel());
    EXPECT_EQ(image->pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image->pixel(239, 239), qRgb(255, 255, 255));
}

// The height `text` returns is the height `measure` gives, on PDF and bitmap canvases alike, for
// every style; cursors advance by it.
TEST(PDFCanvas, TextAndMeasureAgree)
{
    // The rows cover the ways a height can come about: one line, given line breaks, wrapping
    // between words, a word wider than its box, a script from a fallback face, tracking at a large
    // size, and a break with nothing after it.
    const struct {
        QString text;
        PDFCanvas::Style style;
        double width;
    } rows[] = {
        { u"Tax Invoice"_s, style(u"Charter-Bold"_s, 21, PDFCanvas::Align::right), 300 },
        { u"Flat 4, Shanti Niwas\nMG Road\nPune 411001"_s, style(u"AvenirNext-Regular"_s, 8.6), 200 },
        { u"A long description of services rendered over the whole quarter, billed monthly"_s,
            style(u"AvenirNext-Regular"_s, 8.6), 120 },
        { u"Supercalifragilisticexpialidocious"_s, style(u"AvenirNext-Medium"_s, 8.6, PDFCanvas::Align::center), 30 },
        { u"₹ 1,18,000.00"_s, style(u"AvenirNext-Medium"_s, 8.6, PDFCanvas::Align::right), 80 },
        { u"एक लाख अठारह हज़ार रुपये"_s, style(u"AvenirNext-Regular"_s, 7.4), 60 },
        { u"PAID"_s,
            PDFCanvas::Style {
                PDFCanvas::font(u"Charter-Bold"_s, 96), CanvasColor::gray(0.1, 1), PDFCanvas::Align::center, 1.5, 4 },
            400 },
        { u"Trailing break\n"_s, style(u"Menlo-Regular"_s, 11.5), 264 },
    };
    PDFCanvas pdf(kA4, u"t"_s, u"a"_s);
    pdf.beginPage();
    // The scale of 3 must not leak into the layout: heights stay in points, so they can be
    // compared with those of the PDF canvas, which has no scale.
    PDFCanvas bitmap(kA4, 3);
    for (const auto& row : rows) {
        const double measured = pdf.measure(row.text, row.style, row.width);
        EXPECT_GT(measured, 0) << row.text.toStdString();
        // Heights are rounded up to whole points. That is also why the comparisons below can ask
        // for exact equality of doubles.
        EXPECT_EQ(measured, std::ceil(measured)) << row.text.toStdString();
        EXPECT_EQ(pdf.text(row.text, row.style, 40, 40, row.width), measured) << row.text.toStdString();
        EXPECT_EQ(bitmap.measure(row.text, row.style, row.width), measured) << row.text.toStdString();
        EXPECT_EQ(bitmap.text(row.text, row.style, 40, 40, row.width), measured) << row.text.toStdString();
    }
    // An empty text takes no room at all, not the height of an empty line, so a caller that
    // advances by the result leaves no gap for a missing value.
    EXPECT_EQ(pdf.text(QString(), rows[0].style, 40, 40, 100), 0);
    EXPECT_EQ(pdf.measure(QString(), rows[0].style, 100), 0);
    EXPECT_EQ(pdf.width(QString(), rows[0].style), 0);
}

TEST(PDFCanvas, LinesAddTheirHeightAndLineSpacing)
{
    PDFCanvas canvas(kA4, u"t"_s, u"a"_s);
    PDFCanvas::Style tight = style(u"Helvetica"_s, 10);
    // Without spacing the height of a text is that of its lines alone, which gives the later
    // comparisons a clean base.
    tight.lineSpacing = 0;
    PDFCanvas::Style loose = tight;
    loose.lineSpacing = 10;

    const double one = canvas.measure(u"Pune"_s, tight, 200);
    EXPECT_GE(one, 10);
    EXPECT_LE(one, 15);
    const double three = canvas.measure(u"Flat 4\nMG Road\nPune"_s, tight, 200);
    // Each height is rounded up on its own, which can make three single lines up to 2 points
    // taller than one text of three. A line of 11.1 points, for example, measures 12, three times
    // that is 36, while three lines together are 33.3 and measure 34.
    EXPECT_NEAR(three, 3 * one, 2);
    // Two gaps of 10 points between three lines; none after the last.
    EXPECT_NEAR(canvas.measure(u"Flat 4\nMG Road\nPune"_s, loose, 200) - three, 20, 1);
    // With a single line there is no gap to widen, so even a spacing of 10 changes nothing.
    EXPECT_EQ(canvas.measure(u"Pune"_s, loose, 200), one);
    // A text exactly as wide as its one line does not wrap; a narrower box does.
    const QString sentence = u"Thank you for your business"_s;
    // Rounding up matters here: a width rounded down would be narrower than the line, and a box
    // made from it would wrap its own text.
    const double lineWidth = canvas.width(sentence, tight);
    EXPECT_EQ(lineWidth, std::ceil(lineWidth));
    EXPECT_EQ(canvas.measure(sentence, tight, lineWidth), one);
    EXPECT_GT(canvas.measure(sentence, tight, lineWidth - 20), one);
    // `width` sets the text as one line, line breaks included.
    EXPECT_GT(canvas.width(u"Thank you\nfor your business"_s, tight), canvas.width(u"for your business"_s, tight));
    // Tracking adds its points between the characters.
    PDFCanvas::Style tracked = tight;
    // Five letters have four gaps, so the text grows by 4 × 2 = 8 points. Tracking after the last
    // letter too would give 10, outside the tolerance of 1 that is left for rounding both widths.
    tracked.tracking = 2;
    EXPECT_NEAR(canvas.width(u"ABCDE"_s, tracked) - canvas.width(u"ABCDE"_s, tight), 8, 1);
}

TEST(PDFCanvas, WrappedTextStaysInsideItsBox)
{
    // The long single word has no space to break at and is wider than the 60-point box, so it must
    // be broken inside the word to stay within it.
    const struct {
        QString text;
        PDFCanvas::Align align;
    } rows[] = {
        { u"Consulting services for the design of a new warehouse layout, phase two"_s, PDFCanvas::Align::left },
        { u"Consulting services for the design of a new warehouse layout, phase two"_s, PDFCanvas::Align::right },
        { u"Supercalifragilisticexpialidocious"_s, PDFCanvas::Align::center },
    };
    for (const auto& row : rows) {
        // At a scale of 1 a pixel is a point, so the bounds of the ink can be compared with the
        // box directly. A new canvas for each row keeps the ink of the rows apart.
        PDFCanvas canvas(QSizeF(200, 200), 1);
        const double height = canvas.text(row.text, style(u"AvenirNext-Regular"_s, 10, row.align), 50, 20, 60);
        const QRect ink = inkBounds(*canvas.image());
        // The box runs from x = 50 to 50 + 60 = 110; the limits of 49 and 111 leave a pixel on
        // each side for smoothed edges.
        EXPECT_GE(ink.left(), 49) << row.text.toStdString();
        EXPECT_LE(ink.right(), 111) << row.text.toStdString();
        EXPECT_GE(ink.top(), 19); // glyphs may overshoot the line's top by a fraction of a point
        EXPECT_LE(ink.bottom(), 20 + height);
        EXPECT_GT(height, 30) << "wraps onto several lines";
    }
    // Right and centred lines sit against the right edge and around the middle of the box.
    PDFCanvas canvas(QSizeF(200, 100), 1);
    // The box runs from 20 to 180, so a right-aligned line must end near 180 and a centred one
    // must have its middle near 100.
    canvas.text(u"Total"_s, style(u"Helvetica"_s, 12, PDFCanvas::Align::right), 20, 10, 160);
    canvas.text(u"Total"_s, style(u"Helvetica"_s, 12, PDFCanvas::Align::center), 20, 50, 160);
    const QImage image = *canvas.image();
    // Each strip holds one of the two lines, the first from row 0 and the second from row 45. Both
    // start at column 0, so horizontal positions in them are still those of the whole canvas.
    const QRect right = inkBounds(image.copy(0, 0, 200, 40));
    const QRect centred = inkBounds(image.copy(0, 45, 200, 40));
    EXPECT_NEAR(right.right(), 180, 2);
    EXPECT_NEAR(centred.center().x(), 100, 2);
}

TEST(PDFCanvas, FontsResolveToTheirInstalledFaces)
{
    // Several names may lead to one face: Medium gives the same family and weight as Regular. An
    // unknown name falls back to the sans face at 400, whatever weight its ending suggests.
    const struct {
        QString name;
        const char* family;
        int weight;
    } rows[] = {
        { u"AvenirNext-Regular"_s, "URW Gothic", 400 },
        { u"AvenirNext-Medium"_s, "URW Gothic", 400 },
        { u"AvenirNext-DemiBold"_s, "URW Gothic", 600 },
        { u"Charter-Bold"_s, "C059", 700 },
        { u"Helvetica"_s, "Nimbus Sans", 400 },
        { u"Menlo-Regular"_s, "DejaVu Sans Mono", 400 },
        { u"Menlo-Bold"_s, "DejaVu Sans Mono", 700 },
        { u"NoSuchFont-Black"_s, "Nimbus Sans", 400 },
    };
    // The context is a new reference that this test must release at the end, while the default
    // font map belongs to Pango and must not be released.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    for (const auto& row : rows) {
        const PDFCanvas::Font font = PDFCanvas::font(row.name, 9);
        EXPECT_EQ(font.family, QString::fromLatin1(row.family)) << row.name.toStdString();
        EXPECT_EQ(font.weight, row.weight) << row.name.toStdString();
        EXPECT_EQ(font.size, 9);
        // The face Pango loads is the named one, not a machine-dependent substitute.
        PangoFontDescription* description = CanvasSupport::fontDescription(font.family, font.weight, font.size);
        PangoFont* loaded = pango_context_load_font(context, description);
        // Describing a null font would crash, so the test ends here if no face was loaded.
        ASSERT_NE(loaded, nullptr);
        // Describes the face that was really loaded. The request would repeat the family asked for
        // even when another face had been put in its place.
        PangoFontDescription* actual = pango_font_describe(loaded);
        EXPECT_STREQ(pango_font_description_get_family(actual), row.family) << row.name.toStdString();
        pango_font_description_free(actual);
        pango_font_description_free(description);
        g_object_unref(loaded);
    }
    g_object_unref(context);
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    EXPECT_EQ(PDFCanvas::systemFont(12, true), (PDFCanvas::Font { u"Nimbus Sans"_s, 700, 12 }));
    EXPECT_EQ(PDFCanvas::systemFont(12, false), PDFCanvas::font(u"Helvetica"_s, 12));
}

// Every face draws the rupee sign and the Indian scripts through its fallback faces: no empty boxes.
TEST(PDFCanvas, RupeeAndIndianScriptsHaveGlyphs)
{
    // A short sample of each script, with the rupee sign and digits, in one string, so a single
    // count of unknown glyphs covers them together.
    const QString text = u"₹ 1,18,000 एक लाख বাংলা ગુજરાતી ਪੰਜਾਬੀ ଓଡ଼ିଆ தமிழ் తెలుగు ಕನ್ನಡ മലയാളം"_s;
    for (const QString& name :
        { u"AvenirNext-Regular"_s, u"AvenirNext-DemiBold"_s, u"Charter-Bold"_s, u"Helvetica"_s, u"Menlo-Bold"_s }) {
        const PDFCanvas::Font font = PDFCanvas::font(name, 10);
        PangoContext* context = CanvasSupport::createTextContext();
        PangoLayout* layout = pango_layout_new(context);
        // Pango measures text in bytes of UTF-8, so the length passed is that of this array. The
        // QString's own size counts UTF-16 units and would cut the text short.
        const QByteArray utf8 = text.toUtf8();
        pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
        PangoFontDescription* description = CanvasSupport::fontDescription(font.family, font.weight, font.size);
        pango_layout_set_font_description(layout, description);
        // Asking for the count makes Pango lay the text out and choose a face for each character.
        // A character that no face can draw is counted as unknown, so zero means that fallback
        // found a glyph for each.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << name.toStdString();
        pango_font_description_free(description);
        g_object_unref(layout);
        g_object_unref(context);
    }
}

// A rupee sign drawn from the fallback face leaves its line on the main font's baseline and height,
// so an amount lines up with the label beside it; a line of a taller script still gets its room.
TEST(PDFCanvas, FallbackGlyphsKeepTheMainFontBaseline)
{
    // Used for measuring alone, so it never gets a page.
    PDFCanvas probe(kA4, u"t"_s, u"a"_s);
    for (const QString& name : { u"AvenirNext-Regular"_s, u"AvenirNext-DemiBold"_s, u"Charter-Bold"_s }) {
        const PDFCanvas::Style face = style(name, 10);
        // The box of 300 points is wide enough to keep these texts on one line; a difference in
        // height can then come from the faces alone and not from wrapping.
        EXPECT_EQ(probe.measure(u"₹1000"_s, face, 300), probe.measure(u"Total"_s, face, 300)) << name.toStdString();
        // Accents of the main face reach above its ascent, as Pango allows, and change nothing.
        EXPECT_EQ(probe.measure(u"Ä Total"_s, face, 300), probe.measure(u"Total"_s, face, 300)) << name.toStdString();
        // The rupee sign now stands on the second line, so a taller line below the first would
        // show as well.
        EXPECT_EQ(probe.measure(u"Total\n₹1000"_s, face, 300), probe.measure(u"Total\n1000"_s, face, 300))
            << name.toStdString();
        // Both rows drawn from the same top: the digits of each sit on the same pixel row.
        const int scale = 8;
        // At a scale of 8 a shift of an eighth of a point already moves the ink by a whole pixel
        // row.
        PDFCanvas canvas(QSizeF(200, 40), scale);
        canvas.text(u"1000"_s, face, 10, 10, 80);
        // Ends at x = 190 and starts no further left than 100, so it stays in the right half of
        // the canvas while the plain digits stay in the left one.
        canvas.text(u"₹1000"_s, face.aligned(PDFCanvas::Align::right), 100, 10, 90);
        const QImage picture = *canvas.image();
        // The halves meet at 100 × 8 = 800 pixels. Both copies keep the full height, so their row
        // numbers can be compared.
        const QRect plain = inkBounds(picture.copy(0, 0, 100 * scale, picture.height()));
        const QRect rupee = inkBounds(picture.copy(100 * scale, 0, 100 * scale, picture.height()));
        // Two blank halves would have equal bottoms and pass the next check without showing
        // anything.
        ASSERT_FALSE(plain.isEmpty());
        EXPECT_EQ(rupee.bottom(), plain.bottom()) << name.toStdString();
    }
    // Gujarati vowel signs reach well beyond the main font's ascent and descent: the line grows to
    // hold their ink.
    const PDFCanvas::Style regular = style(u"AvenirNext-Regular"_s, 10);
    const QString gujarati = u"ગુજરાતી"_s;
    EXPECT_GT(probe.measure(gujarati, regular, 300), probe.measure(u"Total"_s, regular, 300));
    const int scale = 8;
    PDFCanvas canvas(QSizeF(100, 40), scale);
    const double height = canvas.text(gujarati, regular, 10, 10, 80);
    const QRect ink = inkBounds(*canvas.image());
    // The text was drawn from y = 10, so its ink may not start above pixel row 80 nor reach past
    // the row where the returned height ends. Ink outside those rows would run into neighbouring
    // lines.
    EXPECT_GE(ink.top(), 10 * scale);
    EXPECT_LT(ink.bottom(), (10 + height) * scale);
}

TEST(PDFCanvas, FillsStrokesAndLines)
{
    const QColor green = CanvasColor::hex(u"1F5C4A", 1);
    PDFCanvas canvas(QSizeF(120, 120), 2);
    // The radius of 22 is more than half the height of 40, so this also covers a radius too large
    // for its rectangle.
    canvas.fill(QRectF(10, 10, 100, 40), green, 22); // rounded
    canvas.fill(QRectF(10, 60, 40, 20), green, 0); // sharp
    canvas.line(QPointF(10, 100), QPointF(110, 100), CanvasColor::gray(0, 1), 2, { 2, 2 });
    canvas.line(QPointF(10, 110), QPointF(110, 110), CanvasColor::gray(0, 1), 2);
    canvas.stroke(QRectF(60, 60, 50, 20), CanvasColor::gray(0, 1), 1, 6);
    const QImage image = *canvas.image();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb greenPixel = qRgb(0x1F, 0x5C, 0x4A);

    // The rectangle's corner is at pixel (20, 20). One pixel further in, a rounded corner is still
    // white, while the same offset from the sharp rectangle's corner at (20, 120) is filled.
    EXPECT_EQ(image.pixel(21, 21), white) << "rounded corner";
    EXPECT_EQ(image.pixel(120, 60), greenPixel);
    EXPECT_EQ(image.pixel(21, 121), greenPixel) << "sharp corner";
    EXPECT_EQ(image.pixel(18, 18), white);
    // The dash pattern starts with a 2-point dash, then a 2-point gap.
    for (int point = 10; point < 110; point += 4) {
        // Tested in the middle of each dash and gap, away from smoothed ends. For point 10 the
        // dash covers pixels 20 to 23 and the gap 24 to 27, so 22 is ink and 26 is not. Row 200 is
        // y = 100 at a scale of 2.
        EXPECT_TRUE(isInk(image.pixel(2 * point + 2, 200))) << point;
        EXPECT_FALSE(isInk(image.pixel(2 * point + 6, 200))) << point;
    }
    // Without a dash pattern the line has no breaks from x = 10 to 110, which is pixels 20 to 219.
    for (int x = 20; x < 220; ++x)
        EXPECT_TRUE(isInk(image.pixel(x, 220))) << x;
    // A stroked outline leaves its inside white; its rounded corners too.
    EXPECT_TRUE(isInk(image.pixel(170, 120)));
    // The outline runs from pixel 120 to 160 in height, so row 140 is its middle. The last check
    // is its outer corner, left white by the radius of 6 points, or 12 pixels.
    EXPECT_EQ(image.pixel(170, 140), white);
    EXPECT_EQ(image.pixel(120, 120), white);
}

TEST(PDFCanvas, RotatedLineIsCentredOnItsPoint)
{
    // Em dashes join into one long thin bar, whose position and slope can be read from its ink
    // alone.
    const PDFCanvas::Style bar = style(u"Helvetica"_s, 20);
    const QString text = u"————"_s;
    PDFCanvas level(QSizeF(200, 200), 1);
    level.rotated(text, bar, QPointF(100, 100), 0);
    const QRect flat = inkBounds(*level.image());
    EXPECT_NEAR(flat.center().x(), 100, 2);
    // The vertical tolerance is the wider one because a dash need not sit at half the height of
    // its line.
    EXPECT_NEAR(flat.center().y(), 100, 10);
    EXPECT_GT(flat.width(), 4 * flat.height());

    PDFCanvas turned(QSizeF(200, 200), 1);
    // Four dashes of about 20 points make a bar of about 80. Turned by 28 degrees it rises by
    // about 80 × sin 28° = 38 points, well over the 20 asked for below.
    turned.rotated(text, bar, QPointF(100, 100), 28);
    const QImage image = *turned.image();
    const QRect slanted = inkBounds(image);
    EXPECT_NEAR(slanted.center().x(), 100, 3);
    EXPECT_GT(slanted.height(), flat.height() + 20);
    // Rising to the right: the ink at the right end is higher than at the left end.
    const QRect left = inkBounds(image.copy(0, 0, 80, 200));
    const QRect right = inkBounds(image.copy(120, 0, 80, 200));
    EXPECT_LT(right.center().y(), left.center().y() - 10);
}

// A tilted stamp is ink only: read back by position, its letters would fall one by one among the
// words it crosses.
TEST(PDFCanvas, ARotatedLineIsInkOutsideTheTextLayer)
{
    PDFCanvas canvas(QSizeF(200, 200), u"t"_s, u"a"_s);
    canvas.beginPage();
    canvas.text(u"Balance due"_s, style(u"AvenirNext-Regular"_s, 10), 20, 20, 160);
    canvas.rotated(u"PAID"_s, style(u"Charter-Bold"_s, 40), QPointF(100, 100), 28);
    const QByteArray pdf = canvas.finish();
    LoadedPDF loaded(pdf);
    // Compared as a whole, so a single letter of the stamp in the text layer would fail the test.
    EXPECT_EQ(loaded.document.getAllText(0).text().trimmed(), u"Balance due"_s);
    // 400 pixels for a page 200 points wide is 2 pixels a point, which puts the stamp's centre at
    // (200, 200). The crop below starts at row 80, hence 200 - 80.
    const QList<QImage> pages = PDFPages::images(pdf, 400);
    ASSERT_EQ(pages.size(), 1);
    // Below the line of text, the stamp's ink spreads across its centre.
    const QRect ink = inkBounds(pages.first().copy(0, 80, 400, 320));
    EXPECT_TRUE(ink.contains(200, 200 - 80))
        << ink.x() << ", " << ink.y() << " " << ink.width() << " × " << ink.height();
    EXPECT_GT(ink.width(), 150);
}

TEST(PDFCanvas, DrawsImagesStretchedToTheirRectangle)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    PDFCanvas bitmap(QSizeF(100, 100), 1);
    // Each of the two pixels is stretched to 50 × 50, red on the left and blue on the right,
    // between rows 20 and 69.
    bitmap.draw(picture, QRectF(0, 20, 100, 50));
    const QImage image = *bitmap.image();
    // Allows each channel a small difference, since scaling a picture may change its colours
    // slightly.
    const auto near = [](QRgb pixel, QRgb expected) {
        return std::abs(qRed(pixel) - qRed(expected)) < 8 && std::abs(qGreen(pixel) - qGreen(expected)) < 8
            && std::abs(qBlue(pixel) - qBlue(expected)) < 8;
    };
    // One pixel inside the corner. An edge blended with the white around it would raise green and
    // blue far beyond the tolerance.
    EXPECT_TRUE(near(image.pixel(1, 21), qRgb(255, 0, 0))) << "edges stay crisp";
    EXPECT_TRUE(near(image.pixel(25, 45), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(75, 45), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(98, 68), qRgb(0, 0, 255)));
    EXPECT_EQ(image.pixel(50, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 80), qRgb(255, 255, 255));

    // In a PDF the picture is kept even though the caller's image is gone before the page ends.
    PDFCanvas pdf(kA4, u"t"_s, u"a"_s);
    pdf.beginPage();
    {
        // The copy has pixels of its own, so nothing else keeps them alive once this block ends,
        // before finish() writes the page. A plain assignment would share them with `picture` and
        // prove nothing.
        QImage temporary = picture.copy();
        pdf.draw(temporary, QRectF(0, 0, 595.28, 100));
    }
    // 595 pixels for 595.28 points is about one pixel a point, so positions in the picture can be
    // read as points.
    const QList<QImage> pages = PDFPages::images(pdf.finish(), 595);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(qRed(pages[0].pixel(100, 50)), 255);
    EXPECT_EQ(qBlue(pages[0].pixel(500, 50)), 255);
    EXPECT_EQ(pages[0].pixel(300, 400), qRgb(255, 255, 255));
}

// Numbers cairo refuses would stop all later drawing on the canvas; they draw nothing instead.
TEST(PDFCanvas, UnusableNumbersDrawNothingAndSpoilNothing)
{
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    PDFCanvas canvas(QSizeF(100, 100), 1);
    const QColor black = CanvasColor::gray(0, 1);
    canvas.line(QPointF(0, 0), QPointF(nan, 50), black, 1);
    // Cairo accepts neither a negative dash length nor a pattern made of zeros alone. For these
    // two the pattern is dropped and the line kept, unlike the line above, whose end point cannot
    // be used.
    canvas.line(QPointF(0, 10), QPointF(100, 10), black, 1, { -1, 2 });
    canvas.line(QPointF(0, 20), QPointF(100, 20), black, 1, { 0, 0 });
    canvas.fill(QRectF(0, 0, infinity, 10), black, 0);
    canvas.fill(QRectF(0, 0, 1e300, 1e300), black, 4);
    canvas.draw(QImage(4, 4, QImage::Format_RGB32), QRectF(0, 0, 0, 10));
    canvas.draw(QImage(), QRectF(0, 0, 10, 10));
    canvas.rotated(u"x"_s, style(u"Helvetica"_s, 10), QPointF(50, 50), infinity);
    // Even with an unusable size and position, text and measure must agree. NaN is not equal to
    // itself, so this also shows that the height returned is a real number and a cursor can still
    // advance by it.
    EXPECT_EQ(canvas.text(u"x"_s, style(u"Helvetica"_s, nan), nan, 0, 100),
        canvas.measure(u"x"_s, style(u"Helvetica"_s, nan), 100));
    canvas.text(u"wide"_s, style(u"Helvetica"_s, 10), 0, 0, infinity);
    // An ordinary square drawn after the refused calls. Cairo keeps a context in error once it has
    // failed, so black at its centre shows that none of them reached it with bad numbers.
    canvas.fill(QRectF(40, 40, 20, 20), black, 0);
    const QImage image = *canvas.image();
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_TRUE(isInk(image.pixel(50, 10))) << "a refused dash draws the line solid";
    EXPECT_TRUE(isInk(image.pixel(50, 20)));

    // These are an empty size, a scale of zero, a width that is no number, 100,000 × 100,000 = 10
    // billion pixels, and an endless scale.
    const std::pair<QSizeF, double> unusableSizes[] = { { QSizeF(0, 0), 2.0 }, { QSizeF(100, 100), 0.0 },
        { QSizeF(nan, 10), 1.0 }, { QSizeF(100000, 100000), 1.0 }, { QSizeF(100, 100), infinity } };
    for (const auto& [size, scale] : unusableSizes) {
        PDFCanvas unusable(size, scale);
        // Drawing on a canvas that has no picture must do nothing and not crash, so callers need
        // not check the size first.
        unusable.fill(QRectF(0, 0, 10, 10), black, 0);
        unusable.text(u"x"_s, style(u"Helvetica"_s, 10), 0, 0, 10);
        EXPECT_EQ(unusable.image(), std::nullopt);
    }
    // The same for a PDF: a page of negative width takes the calls, and what finish() returns
    // holds no page to render.
    PDFCanvas noPage(QSizeF(-1, 0), u"t"_s, u"a"_s);
    noPage.beginPage();
    noPage.text(u"x"_s, style(u"Helvetica"_s, 10), 0, 0, 10);
    EXPECT_TRUE(PDFPages::images(noPage.finish(), 100).isEmpty());
}

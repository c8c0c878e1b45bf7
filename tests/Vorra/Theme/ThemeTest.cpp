/*
 * Checks the theme's building blocks against fixed expectations: colours by name and from hex
 * text, the appearance a widget resolves to, font sizes and families, and the symbols. The
 * appearance tests work on DesktopAppearance::shared(), which lives on from test to test, so each
 * one that changes it has to leave it light. The icon tests render into images and inspect the
 * pixels.
 */
#include "Theme/Theme.h"
#include "Theme/Appearance.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"
#include "Vorra/WidgetTesting.h"

#include "Models/Category.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Theme::Appearance;

TEST(Theme, ColoursResolveByNameAndAppearance)
{
    const struct {
        Theme::ColorName name;
        Appearance appearance;
        QRgb rgb;
        float alpha;
    } cases[] = {
        { Theme::paper, Appearance::light, 0xF4EFE5, 1 },
        { Theme::paper, Appearance::dark, 0x15130F, 1 },
        { Theme::slipEdge, Appearance::light, 0x2A241B, 0.10f },
        { Theme::slipEdge, Appearance::dark, 0x000000, 0.45f },
        { Theme::ink2, Appearance::light, 0x1F1B15, 0.64f },
        { Theme::ink2, Appearance::dark, 0xF2EBDF, 0.66f },
        { Theme::wash, Appearance::dark, 0xF2EBDF, 0.06f },
        { Theme::tinDeep, Appearance::light, 0x14334A, 1 },
        { Theme::onTin2, Appearance::dark, 0xEDE2C8, 0.60f },
        { Theme::coinTint, Appearance::light, 0xC2861A, 0.14f },
        { Theme::brick, Appearance::dark, 0xE47E64, 1 },
        { Theme::brickTint, Appearance::dark, 0xE47E64, 0.16f },
    };
    for (const auto& c : cases) {
        const QColor color = Theme::color(c.name, c.appearance);
        // QColor::rgb() puts an opaque alpha in the top byte, which the expected numbers lack, so
        // it is masked off.
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.rgb) << int(c.name);
        // The tolerance is under one 8-bit step (1/255, about 0.0039) but above half a step, so
        // alpha rounded to 8 bits still passes.
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.003) << int(c.name);
    }
}

TEST(Theme, ColourFromHexText)
{
    // The text is read as one hexadecimal number after outer spaces and a leading # are taken off,
    // not digit by digit. So FFF is 0x000FFF and not white, 12345678 keeps its low 24 bits, and
    // 123456789 does not fit in 32 bits and gives the fallback 7D7466. A sign is accepted as
    // number parsing accepts it: +ff and -0 are values, while -1 falls back.
    const struct {
        QString text;
        QRgb rgb;
    } cases[] = {
        { u"1E4A66"_s, 0x1E4A66 },
        { u"#1e4a66"_s, 0x1E4A66 },
        { u"  #1E4A66 "_s, 0x1E4A66 },
        { u""_s, 0x7D7466 },
        { u"#"_s, 0x7D7466 },
        { u"   "_s, 0x7D7466 },
        { u"FFF"_s, 0x000FFF },
        { u"12345678"_s, 0x345678 },
        { u"123456789"_s, 0x7D7466 },
        { u"1E4A6G"_s, 0x7D7466 },
        { u"1E 4A66"_s, 0x7D7466 },
        { u"+ff"_s, 0x0000FF },
        { u"-0"_s, 0x000000 },
        { u"-1"_s, 0x7D7466 },
        { u"+"_s, 0x7D7466 },
        { u"+-0"_s, 0x7D7466 },
    };
    for (const auto& c : cases) {
        const QColor color = Theme::fromHex(c.text);
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.rgb) << qPrintable(c.text);
        EXPECT_EQ(color.alpha(), 255);
    }
}

TEST(Theme, WidgetsTakeTheAppearanceOfTheirWindow)
{
    TestWindow dark(Appearance::dark);
    auto* inside = dark.add(new QLabel(u"x"_s));
    EXPECT_EQ(Theme::appearance(inside), Appearance::dark);
    EXPECT_EQ(Theme::color(Theme::paper, inside), Theme::color(Theme::paper, Appearance::dark));

    // A forced window keeps its appearance whatever the desktop does.
    DesktopAppearance::shared().apply(Appearance::light);
    // Lets any queued change be delivered first; checked sooner, the label could still look dark
    // only because the news had not reached it.
    QApplication::processEvents();
    EXPECT_EQ(Theme::appearance(inside), Appearance::dark);

    // Forcing again replaces the earlier choice, and the label inside follows without being told
    // itself.
    Theme::forceAppearance(&dark, Appearance::light);
    EXPECT_EQ(Theme::appearance(inside), Appearance::light);
    // Back to the desktop's, which is light in the tests.
    Theme::forceAppearance(&dark, std::nullopt);
    EXPECT_EQ(Theme::appearance(inside), DesktopAppearance::shared().current());
}

TEST(Theme, DesktopColourSchemeOfThePortal)
{
    EXPECT_EQ(DesktopAppearance::fromColorScheme(1), Appearance::dark);
    EXPECT_EQ(DesktopAppearance::fromColorScheme(2), Appearance::light);
    // No preference gives no value instead of light, which leaves the choice of a fallback to the
    // caller.
    EXPECT_EQ(DesktopAppearance::fromColorScheme(0), std::nullopt);

    // A change of the desktop's appearance reaches every window that is not forced.
    QWidget plain;
    DesktopAppearance::shared().apply(Appearance::dark);
    QApplication::processEvents();
    EXPECT_EQ(Theme::appearance(&plain), Appearance::dark);
    // Besides checking the way back, this restores the light appearance that other tests count on,
    // as the shared object outlives this one.
    DesktopAppearance::shared().apply(Appearance::light);
    QApplication::processEvents();
    EXPECT_EQ(Theme::appearance(&plain), Appearance::light);
}

TEST(Theme, TypeStylesInPixels)
{
    EXPECT_EQ(Theme::Typo::body().pixelSize(), 13);
    EXPECT_EQ(Theme::Typo::title().pixelSize(), 22);
    EXPECT_EQ(Theme::Typo::display().pixelSize(), 30);
    // QFontInfo reports the font really matched, not the one asked for, so this fails where the
    // Noto fonts are not available to the program.
    EXPECT_EQ(QFontInfo(Theme::Typo::body()).family(), u"Noto Sans"_s);
    EXPECT_EQ(QFontInfo(Theme::Typo::heading()).family(), u"Noto Serif"_s);
    EXPECT_EQ(Theme::Typo::bodyStrong().weight(), QFont::DemiBold);
    EXPECT_EQ(Theme::Typo::amount().weight(), QFont::Medium);
    // Whole pixels: halves go to the even neighbour.
    EXPECT_EQ(Theme::Typo::small().pixelSize(), 12);
    // 10.5 goes to 10 and 12.5 to 12; rounding halves up would give 11 and 13.
    EXPECT_EQ(Theme::font(10.5, QFont::DemiBold).pixelSize(), 10);
    EXPECT_EQ(Theme::font(12.5, QFont::Normal, Theme::Design::mono).pixelSize(), 12);
    // Figures of one width, so columns of amounts line up.
    for (const QFont& font : { Theme::Typo::amount(), Theme::Typo::amountStrong() }) {
        // In proportional figures a 1 is often narrower than an 8. The second pair has the same
        // count of digits, commas and points on both sides, so a difference in width can come only
        // from the digits.
        const QFontMetricsF fm(font);
        EXPECT_DOUBLE_EQ(fm.horizontalAdvance(u"1111"_s), fm.horizontalAdvance(u"8888"_s));
        EXPECT_DOUBLE_EQ(fm.horizontalAdvance(u"1,11,111.11"_s), fm.horizontalAdvance(u"9,99,999.99"_s));
    }
}

TEST(Icons, EveryNamedSymbolDrawsInItsColour)
{
    const QStringList names { u"trash"_s, u"doc.text.fill"_s, u"building.columns"_s, u"exclamationmark.triangle"_s,
        u"repeat"_s, u"checkmark.seal"_s, u"xmark.circle.fill"_s, u"magnifyingglass"_s, u"questionmark"_s };
    // Joins the names listed above with those Icons reports and the symbols of the default
    // categories, so a category whose symbol cannot be drawn fails here. A name that occurs twice
    // is just checked twice.
    QStringList all = names + Icons::names();
    for (const Category& c : Category::defaults())
        all.append(c.symbol);
    const QColor tint(0x24, 0x5E, 0x82);
    for (const QString& name : all) {
        // Ends the test at the first unknown name, as there would be no picture to examine after
        // it.
        ASSERT_TRUE(Icons::has(name)) << qPrintable(name);
        const QImage image = Icons::pixmap(name, 24, tint, 1).toImage();
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() >= 128)
                    ++drawn;
                // Only fully opaque pixels are compared exactly: on soft edges the colour can
                // shift slightly when it is stored multiplied by its alpha.
                if (c.alpha() == 255) {
                    EXPECT_EQ(c.rgb(), tint.rgb()) << qPrintable(name);
                }
            }
        }
        // A symbol that is known but paints next to nothing would pass the colour check, which has
        // no opaque pixels to look at then; this count catches it.
        EXPECT_GT(drawn, 10) << qPrintable(name);
    }
}

TEST(Icons, AnUnknownNameDrawsNothing)
{
    EXPECT_FALSE(Icons::has(u"no.such.symbol"_s));
    EXPECT_TRUE(Icons::pixmap(u"no.such.symbol"_s, 24, Qt::black, 1).isNull());
    QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before a canvas without any paint
    // can be told from a painted one.
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    Icons::paint(p, u"no.such.symbol"_s, QRectF(0, 0, 24, 24), Qt::black);
    // Painting ends before the pixels are read, so that everything drawn is in the image by then.
    p.end();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(canvas.pixelColor(x, y).alpha(), 0);
}

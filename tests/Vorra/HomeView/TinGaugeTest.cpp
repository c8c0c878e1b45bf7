#include "HomeView/TinGauge.h"
#include "Vorra/WidgetTesting.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TinGauge, SentenceSaysEachShareOfEveryHundred)
{
    const struct {
        qint64 cameIn, wentOut, tax;
        const char* currency;
        QString sentence;
    } cases[] = {
        // The worked example: round amounts lose their zero decimals.
        { 100000, 45000, 12000, "INR",
            u"Of every ₹100 that came in: ₹45 went out, ₹12 is for tax and ₹43 is yours."_s },
        { 0, 0, 0, "INR", u"A quiet month so far."_s },
        { 0, -500, 0, "INR", u"A quiet month so far."_s },
        // Nothing came in: the amount keeps its decimals.
        { 0, 3228862, 0, "INR", u"Nothing came in yet this month; ₹32,288.62 went out."_s },
        { -100, 5000, 700, "INR", u"Nothing came in yet this month; ₹50.00 went out."_s },
        // No tax clause without tax; amounts that do not come out round keep every decimal.
        { 30000, 10000, 0, "INR", u"Of every ₹100 that came in: ₹33.33 went out and ₹66.67 is yours."_s },
        // More went out than came in.
        { 10000, 9000, 2000, "INR",
            u"Of every ₹100 that came in: ₹90 went out, ₹20 is for tax, so the vorra is short this month."_s },
        // Refunds beyond costs: nothing went out per 100.
        { 10000, -2000, 0, "INR", u"Of every ₹100 that came in: ₹0 went out and ₹120 is yours."_s },
        // Each share rounded on its own, halves away from zero: 1/3 of 100 and 2/3 of 100 rupees.
        { 3, 1, 0, "INR", u"Of every ₹100 that came in: ₹33.33 went out and ₹66.67 is yours."_s },
        // No decimals, and three.
        { 1000, 250, 0, "JPY", u"Of every ¥100 that came in: ¥25 went out and ¥75 is yours."_s },
        { 2000000, 500000, 0, "KWD", u"Of every KD 100 that came in: KD 25 went out and KD 75 is yours."_s },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TinGauge::sentenceOf(c.cameIn, c.wentOut, c.tax, QString::fromLatin1(c.currency)), c.sentence)
            << c.cameIn << " " << c.wentOut << " " << c.tax << " " << c.currency;
    }
}

TEST(TinGauge, SharesOfTheLargerOfInAndOut)
{
    using S = TinGauge::Shares;
    EXPECT_EQ(TinGauge::sharesOf(100000, 45000, 12000), (S { 0.45, 0.12, 0.43 }));
    // Out with tax beyond in: the two fill the track and nothing is kept.
    EXPECT_EQ(TinGauge::sharesOf(0, 3000, 1000), (S { 0.75, 0.25, 0 }));
    EXPECT_EQ(TinGauge::sharesOf(10000, 9000, 2000), (S { 9000.0 / 11000, 2000.0 / 11000, 0 }));
    // Nothing at all: no segment, and no division by zero.
    EXPECT_EQ(TinGauge::sharesOf(0, 0, 0), (S { 0, 0, 0 }));
    EXPECT_EQ(TinGauge::sharesOf(1, 0, 0), (S { 0, 0, 1 }));
}

TEST(TinGauge, SegmentsInTheirColoursInLightAndDark)
{
    for (Theme::Appearance a : { Theme::Appearance::light, Theme::Appearance::dark }) {
        TestWindow window(a);
        auto* gauge = window.add(new TinGauge);
        gauge->setFigures(100000, 50000, 0, u"INR"_s);
        window.resize(420, 120);
        window.open();
        EXPECT_EQ(gauge->accessibleName(), gauge->sentence());
        // Half went out, half is kept: the left quarter in ink, the right quarter in tin, the
        // track's end beyond the kept half's capsule.
        const int y = TinGauge::barHeight / 2;
        const QColor panel = Theme::color(Theme::panelSunk, a);
        QColor out = Theme::color(Theme::ink, a);
        out.setAlphaF(0.75f);
        EXPECT_COLOR(pixelAt(gauge, QPoint(gauge->width() / 4, y)), over(out, panel));
        EXPECT_COLOR(pixelAt(gauge, QPoint(gauge->width() * 3 / 4, y)), Theme::color(Theme::tin, a));
    }
}

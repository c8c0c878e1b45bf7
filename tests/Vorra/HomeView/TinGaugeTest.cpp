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
        // ₹1,000 of income with ₹250 of tax set aside: the whole is ₹1,250, named and shown, and
        // round amounts lose their zero decimals.
        { 100000, 25000, 25000, "INR",
            u"Of every ₹100 of the month’s income and the tax on it (₹1,250.00 in all): ₹20 went out, ₹20 is for tax and ₹60 is yours."_s },
        // Billed ₹1,00,000 + 18 % and paid, spent ₹20,000 + 18 %: ₹80,000 kept of ₹1,14,400.
        { 10000000, 2000000, 1440000, "INR",
            u"Of every ₹100 of the month’s income and the tax on it (₹1,14,400.00 in all): ₹17.48 went out, ₹12.59 is for tax and ₹69.93 is yours."_s },
        { 0, 0, 0, "INR", u"A quiet month so far."_s },
        { 0, -500, 0, "INR", u"A quiet month so far."_s },
        // Nothing came in: the amount keeps its decimals.
        { 0, 3228862, 0, "INR", u"Nothing came in yet this month; ₹32,288.62 went out."_s },
        { -100, 5000, 700, "INR",
            u"Nothing came in yet this month; ₹50.00 went out and ₹7.00 is set aside for tax."_s },
        // Invoices issued and not yet paid: their tax is set aside while nothing came in.
        { 0, 0, 1296000, "INR", u"Nothing came in yet this month; ₹12,960.00 is set aside for tax."_s },
        // No tax clause without tax; amounts that do not come out round keep every decimal.
        { 30000, 10000, 0, "INR", u"Of every ₹100 of the month’s income: ₹33.33 went out and ₹66.67 is yours."_s },
        // More went out than came in; tax on top of what went out does not make it short.
        { 10000, 12500, 2500, "INR",
            u"Of every ₹100 of the month’s income and the tax on it (₹125.00 in all): ₹100 went out, ₹20 is for tax, so the vorra is short this month."_s },
        { 10000, 9000, 2000, "INR",
            u"Of every ₹100 of the month’s income and the tax on it (₹120.00 in all): ₹75 went out, ₹16.67 is for tax and ₹8.33 is yours."_s },
        // Refunds beyond costs: nothing went out per 100.
        { 10000, -2000, 0, "INR", u"Of every ₹100 of the month’s income: ₹0 went out and ₹120 is yours."_s },
        // Each share rounded on its own, halves away from zero: 1/3 of 100 and 2/3 of 100 rupees.
        { 3, 1, 0, "INR", u"Of every ₹100 of the month’s income: ₹33.33 went out and ₹66.67 is yours."_s },
        // No decimals, and three.
        { 1000, 250, 0, "JPY", u"Of every ¥100 of the month’s income: ¥25 went out and ¥75 is yours."_s },
        { 2000000, 500000, 0, "KWD", u"Of every KD 100 of the month’s income: KD 25 went out and KD 75 is yours."_s },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TinGauge::sentenceOf(c.cameIn, c.wentOut, c.tax, QString::fromLatin1(c.currency)), c.sentence)
            << c.cameIn << " " << c.wentOut << " " << c.tax << " " << c.currency;
    }
}

TEST(TinGauge, SharesOfWhatCameInWithTheTaxSetAside)
{
    using S = TinGauge::Shares;
    // The parts add up to the whole: went out, tax and kept of in plus tax.
    EXPECT_EQ(TinGauge::sharesOf(100000, 25000, 25000), (S { 0.2, 0.2, 0.6 }));
    EXPECT_EQ(TinGauge::sharesOf(10000, 9000, 2000), (S { 0.75, 2000.0 / 12000, 1000.0 / 12000 }));
    // Out beyond in: went out and tax fill the track and nothing is kept.
    EXPECT_EQ(TinGauge::sharesOf(0, 3000, 1000), (S { 0.75, 0.25, 0 }));
    EXPECT_EQ(TinGauge::sharesOf(10000, 12500, 2500), (S { 12500.0 / 15000, 2500.0 / 15000, 0 }));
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

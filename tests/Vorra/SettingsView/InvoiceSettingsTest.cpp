/*
 * Checks the invoices page of the settings window: number series and their previews, the due days,
 * the rounding switch and the accent colours. Each test opens the page on new books or on a
 * library it puts in, works the widgets, and compares them with the business and series stored in
 * the model. Changes also go the other way, through changeBusiness, which settles by itself, or
 * changeLib, which needs a settle() after it. Several checks pin exact matching, where a value
 * differing only in letter case counts as another value.
 */
#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "Pieces/ThemedLabel.h"
#include "SettingsView/AccentSwatch.h"
#include "SettingsView/NumberingSection.h"
#include "SettingsView/Stepper.h"
#include "SettingsView/SwitchButton.h"

#include <QAccessible>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Today is 15 Jun 2025 in the tests: the financial year from April is 2025-26.
TEST_F(SettingsTest, SeriesPreviewShowsTheNextNumberAndWarnsPast16CharactersInIndia)
{
    openSettings(invoicesPage);
    auto* pattern = find<KField>(u"seriesPattern"_s);
    auto* preview = find<ThemedLabel>(u"seriesPreview"_s);
    // The limit applies to the finished number, not the pattern. INVOICE/2025/001 has 7 + 1 + 4 +
    // 1 + 3 = 16 characters and passes, while INVOICES/2025/001 has 17 and is warned about under
    // gstIndia but not under simple. A pattern without a number token gets the bare number at its
    // end: INV- gives INV-1, and an empty one gives 1.
    const struct {
        TaxRegime regime;
        QString pattern;
        QString shown;
        bool red;
    } cases[] = {
        { TaxRegime::gstIndia, u"INV/{FY}/{###}"_s, u"Next: INV/25-26/001"_s, false },
        { TaxRegime::gstIndia, u"INV-"_s, u"Next: INV-1"_s, false },
        { TaxRegime::gstIndia, u""_s, u"Next: 1"_s, false },
        { TaxRegime::gstIndia, u"INVOICE/{YYYY}/{###}"_s, u"Next: INVOICE/2025/001"_s, false },
        { TaxRegime::gstIndia, u"INVOICES/{YYYY}/{###}"_s, u"Next: INVOICES/2025/001 · too long for GST (16 max)"_s,
            true },
        { TaxRegime::gstComposition, u"INVOICE/{YYYY}/{MM}/{####}"_s,
            u"Next: INVOICE/2025/06/0001 · too long for GST (16 max)"_s, true },
        { TaxRegime::simple, u"INVOICES/{YYYY}/{###}"_s, u"Next: INVOICES/2025/001"_s, false },
    };
    // The cases share one window and one series, so each starts from what the last one left. The
    // final case leaves the simple regime and INVOICES/{YYYY}/{###}, which the counter check after
    // the loop builds on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        changeBusiness([&](Business& b) { b.regime = c.regime; });
        pattern->lineEdit()->selectAll();
        // Typing an empty pattern sends no keys at all, so the old text has to be deleted first
        // for that case to mean anything.
        pattern->lineEdit()->del();
        typeInto(pattern->lineEdit(), c.pattern);
        settle();
        EXPECT_EQ(m_model->books().lib().series.first().pattern, c.pattern);
        EXPECT_EQ(preview->text(), c.shown);
        EXPECT_EQ(preview->colorName(), c.red ? Theme::brick : Theme::ink2);
    }

    // A counter stored for today's period moves the preview on.
    m_model->books().changeLib([](Library& library) { library.series.first().next.insert(u"2025"_s, 5); });
    settle();
    // Counters are kept by period, here "2025" for a {YYYY} pattern. The stored 5 is the next
    // number to give out, not the last one used, so the preview shows 005. No warning follows, as
    // the regime is still simple.
    EXPECT_EQ(preview->text(), u"Next: INVOICES/2025/005"_s);
}

TEST_F(SettingsTest, SeriesRowsFollowTheBooksAndLabelByKind)
{
    Library library;
    // A new Library already has three series, so this one becomes the fourth.
    library.series.append(NumberSeries(DocKind::invoice, u"Exports"_s, u"EXP-{###}"_s));
    m_model->books().setLib(library);
    openSettings(invoicesPage);
    auto* section = find<NumberingSection>(u"numberingSection"_s);
    QList<FormRow*> rows = section->findChildren<FormRow*>();
    ASSERT_EQ(rows.size(), 4);
    QStringList labels;
    for (FormRow* row : rows)
        labels.append(row->label()->text());
    // The label comes from the kind, so the series named Exports also reads "Invoices".
    EXPECT_EQ(labels, (QStringList { u"Invoices"_s, u"Estimates"_s, u"Credit notes"_s, u"Invoices"_s }));
    EXPECT_TRUE(child<ThemedLabel>(section, u"sectionFooter"_s)->text().startsWith(u"Tokens: {FY} 26-27, {YYYY}"_s));

    // Typing in the fourth row edits that series only.
    typeInto(rows[3]->findChild<KField*>()->lineEdit(), u"X"_s);
    // The X lands after the existing text, as nothing was selected before typing.
    EXPECT_EQ(m_model->books().lib().series[3].pattern, u"EXP-{###}X"_s);
    // Row 0 carries the same label and kind as row 3, so an edit matched by kind would show up
    // here.
    EXPECT_EQ(m_model->books().lib().series[0].pattern, Library().series[0].pattern);

    changeBusiness([](Business&) {});
    m_model->books().changeLib([](Library& l) { l.series.clear(); });
    settle();
    // Without series only the panel around the rows goes; the header and the footer with the
    // tokens stay.
    EXPECT_FALSE(section->panel()->isVisible());
    EXPECT_TRUE(child<ThemedLabel>(section, u"sectionHeader"_s)->isVisible());
    EXPECT_TRUE(child<ThemedLabel>(section, u"sectionFooter"_s)->isVisible());
}

TEST_F(SettingsTest, DueDaysStepWithinZeroTo120)
{
    openSettings(invoicesPage);
    auto* stepper = find<Stepper>(u"dueDays"_s);
    // Reads the label anew at each call, since its text changes with the value. The stepper must
    // sit directly in its FormRow for the cast to work.
    const auto label = [&] { return qobject_cast<FormRow*>(stepper->parentWidget())->label()->text(); };
    EXPECT_EQ(label(), u"Payment due in 15 days"_s);
    QTest::mouseClick(child<QToolButton>(stepper, u"increment"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(business().defaultDueDays, 16);
    EXPECT_EQ(label(), u"Payment due in 16 days"_s);
    changeBusiness([](Business& b) { b.defaultDueDays = 0; });
    EXPECT_FALSE(child<QToolButton>(stepper, u"decrement"_s)->isEnabled());
    // A click sent to the disabled button must leave the value at 0, not take it to -1.
    QTest::mouseClick(child<QToolButton>(stepper, u"decrement"_s), Qt::LeftButton);
    EXPECT_EQ(business().defaultDueDays, 0);
    changeBusiness([](Business& b) { b.defaultDueDays = 120; });
    QTest::mouseClick(child<QToolButton>(stepper, u"increment"_s), Qt::LeftButton);
    EXPECT_EQ(business().defaultDueDays, 120);
    // The upper end blocks only further steps up; stepping down from 120 still gives 119.
    QTest::mouseClick(child<QToolButton>(stepper, u"decrement"_s), Qt::LeftButton);
    EXPECT_EQ(business().defaultDueDays, 119);
}

TEST_F(SettingsTest, RoundingSwitchNamesTheHomeCurrencysUnits)
{
    openSettings(invoicesPage);
    auto* round = find<SwitchButton>(u"roundTotals"_s);
    const auto label = [&] { return qobject_cast<FormRow*>(round->parentWidget())->label()->text(); };
    EXPECT_EQ(label(), u"Round totals to whole rupees (shows a round-off line)"_s);
    // Only the exact code INR gets "rupees". Lower-case "inr" is treated like any other currency
    // and reads "units".
    for (const char* code : { "USD", "inr" }) {
        changeBusiness([&](Business& b) { b.homeCurrency = QString::fromLatin1(code); });
        EXPECT_EQ(label(), u"Round totals to whole units (shows a round-off line)"_s) << code;
    }
    EXPECT_TRUE(round->isChecked());
    QTest::mouseClick(round, Qt::LeftButton);
    EXPECT_FALSE(business().roundTotals);
}

TEST_F(SettingsTest, AccentSwatchesStoreTheirColourAndRingTheChosenOne)
{
    openSettings(invoicesPage);
    QList<AccentSwatch*> swatches = find<QWidget>(u"accentSwatches"_s)->findChildren<AccentSwatch*>();
    ASSERT_EQ(swatches.size(), 6);
    // Collects every ringed swatch, so two rings at once or none would fail the comparison as well
    // as a wrong one.
    const auto chosen = [&] {
        QStringList ringed;
        for (AccentSwatch* swatch : swatches)
            if (swatch->isChosen())
                ringed.append(swatch->hex());
        return ringed;
    };
    EXPECT_EQ(chosen(), QStringList { u"1E4A66"_s });
    QTest::mouseClick(swatches[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(business().accentHex, u"8A4B2A"_s);
    EXPECT_EQ(chosen(), QStringList { u"8A4B2A"_s });
    // Read out by its colour as a radio button; its press chooses it as a click does.
    QAccessibleInterface* charcoal = QAccessible::queryAccessibleInterface(swatches[4]);
    EXPECT_EQ(charcoal->text(QAccessible::Name), u"Accent charcoal"_s);
    EXPECT_EQ(charcoal->role(), QAccessible::RadioButton);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(swatches[2])->state().checked);
    // Asking for the interface must not choose the swatch; only the press below does.
    EXPECT_FALSE(charcoal->state().checked);
    charcoal->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle(); // the press
    settle(); // the section's refresh
    EXPECT_EQ(business().accentHex, u"1D1B18"_s);
    EXPECT_TRUE(charcoal->state().checked);
    // A face is its colour.
    qobject_cast<QScrollArea*>(m_settings->page(invoicesPage))->ensureWidgetVisible(swatches[2]);
    settle();
    // The swatch has to be scrolled into view and drawn before its pixel is read. It is no longer
    // the chosen one by now, and its face still shows its own colour.
    EXPECT_COLOR(pixelAt(swatches[2], QPoint(12, 12)), Theme::fromHex(u"8A4B2A"));
    changeBusiness([](Business& b) { b.accentHex = u"1e4a66"_s; });
    // The value is the first swatch's colour in lower case. The comparison is exact, so no swatch
    // is ringed, and the stored text stays as it was given.
    EXPECT_TRUE(chosen().isEmpty());
    EXPECT_EQ(business().accentHex, u"1e4a66"_s);
}

/*
 * Checks the Tax page of the settings in both directions: what a user types or picks must reach
 * the business in the books, and what changes in the books must show in the controls. The GSTIN
 * tests follow one text through its cleaning, its verdict and the state and PAN taken from it. The
 * others cover the layout of the identity card, the rows shown under each regime, the rate menus
 * and the money section. Controls are found by object name, so those names are part of what the
 * tests rely on.
 */
#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/RateMenu.h"
#include "Fields/StatePicker.h"
#include "Fields/TaxIDField.h"
#include "Pieces/ThemedLabel.h"
#include "SettingsView/TaxIdentitySection.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {
// One GSTIN entry and what it must leave behind. The state is expected to be 09, the value set
// before each case, wherever the text must not change it.
struct GSTINCase {
    const char* what;
    QString storedPAN;
    QString typed;
    QString taxID;
    std::optional<QString> state;
    // The PAN expected when none was stored; with a storedPAN the check uses that one instead.
    QString pan;
    // Puts the text in as one change instead of key by key, so no shorter text is seen on the way.
    bool pasted = false;
};
} // namespace

// The GSTIN field stores the cleaned text, takes the state from a valid GSTIN alone (a half-typed or
// mistyped one leaves it) and fills an empty PAN from a 15-character text, valid or not.
TEST_F(SettingsTest, TypingAGSTINStoresItCleanedWithItsStateAndPAN)
{
    // In 27AAPFU0939F1ZV the first two characters give the state, 27, and the next ten the PAN,
    // AAPFU0939F. With X as the last character the text is still 15 long, so the PAN is filled but
    // the state stays 09. The 16-character text has to be pasted: typed, it would pass through the
    // valid 15 characters and take both state and PAN from them.
    const GSTINCase cases[] = {
        { "lower case", {}, u"27aapfu0939f1zv"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { "spaces and hyphens", {}, u"27 AAPFU-0939 F1ZV"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s },
        { "half typed", {}, u"27 ABCDE-1234"_s, u"27ABCDE1234"_s, u"09"_s, {} },
        { "an address typed", {}, u"14INDIRANAGAR"_s, u"14INDIRANAGAR"_s, u"09"_s, {} },
        { "one digit", {}, u"2"_s, u"2"_s, u"09"_s, {} },
        { "no state 25", {}, u"25ABCDE1234F1Z5"_s, u"25ABCDE1234F1Z5"_s, u"09"_s, u"ABCDE1234F"_s },
        { "letters first", {}, u"AB"_s, u"AB"_s, u"09"_s, {} },
        { "stored PAN kept", u"ZZZZZ9999Z"_s, u"27AAPFU0939F1ZV"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"ZZZZZ9999Z"_s },
        { "wrong check character", {}, u"27AAPFU0939F1ZX"_s, u"27AAPFU0939F1ZX"_s, u"09"_s, u"AAPFU0939F"_s },
        { "sixteen characters pasted", {}, u"27AAPFU0939F1ZVX"_s, u"27AAPFU0939F1ZVX"_s, u"09"_s, {}, true },
        { "pasted with spaces", {}, u"27 aapfu 0939 f1zv"_s, u"27AAPFU0939F1ZV"_s, u"27"_s, u"AAPFU0939F"_s, true },
    };
    // One window serves all the cases, so the resets in the loop also have to reach a page that is
    // already open.
    openSettings(taxPage);
    auto* gstin = find<TaxIDField>(u"gstin"_s);
    for (const GSTINCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. A PAN still there would count as stored and would
        // not be filled, and a state left at 27 would hide whether this case had set it.
        changeBusiness([&](Business& b) {
            b.taxID.clear();
            b.stateCode = u"09"_s;
            b.pan = c.storedPAN;
        });
        if (c.pasted) {
            gstin->field()->lineEdit()->setFocus();
            // Inserting into the line edit replaces any selection and arrives as a single change,
            // as a paste does.
            gstin->field()->lineEdit()->insert(c.typed);
        } else {
            typeInto(gstin->field()->lineEdit(), c.typed);
        }
        settle();
        EXPECT_EQ(business().taxID, c.taxID);
        EXPECT_EQ(business().stateCode, c.state);
        EXPECT_EQ(business().pan, c.storedPAN.isEmpty() ? c.pan : c.storedPAN);
        // The field itself must show the cleaned text, not the one typed: "27 AAPFU-0939 F1ZV"
        // reads 27AAPFU0939F1ZV.
        EXPECT_EQ(gstin->text(), c.taxID);
        EXPECT_EQ(find<StatePicker>(u"businessState"_s)->code(), c.state);
    }

    // Clearing the GSTIN keeps the state and the PAN.
    gstin->field()->lineEdit()->selectAll();
    // Relies on the last case of the table, which leaves state 27 and PAN AAPFU0939F. A case added
    // after it has to end with the same values, or the checks below must change.
    QTest::keyClick(gstin->field()->lineEdit(), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(business().taxID, QString());
    EXPECT_EQ(business().stateCode, u"27"_s);
    EXPECT_EQ(business().pan, u"AAPFU0939F"_s);
}

// The GSTIN is changed through the books, not typed, so the verdict has to follow the stored
// value. It has three outcomes here: a valid number names its state, a wrong last character is
// reported and marks the field invalid, and an unfinished number shows no verdict.
TEST_F(SettingsTest, GSTINVerdictShowsUnderTheField)
{
    openSettings(taxPage);
    auto* gstin = find<TaxIDField>(u"gstin"_s);
    auto* status = child<ThemedLabel>(gstin, u"taxIDStatus"_s);
    changeBusiness([](Business& b) { b.taxID = u"27AAPFU0939F1ZV"_s; });
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), u"Valid · Maharashtra"_s);
    EXPECT_FALSE(gstin->field()->isInvalid());
    changeBusiness([](Business& b) { b.taxID = u"27AAPFU0939F1ZX"_s; });
    EXPECT_EQ(status->text(), u"The last character doesn’t match. Check for a typo."_s);
    EXPECT_TRUE(gstin->field()->isInvalid());
    // A failed check does not reject the text: the number stays in the books as entered.
    EXPECT_EQ(business().taxID, u"27AAPFU0939F1ZX"_s);
    changeBusiness([](Business& b) { b.taxID = u"27AAPFU"_s; });
    EXPECT_FALSE(status->isVisible());
}

// The Indian tax identity reads as one card: the regime, GSTIN, state, PAN and LUT ARN boxes are of
// one width and flush at one edge, and the three codes are in one font.
TEST_F(SettingsTest, TaxIdentityBoxesShareOneWidthAndTheCodesOneFont)
{
    openSettings(taxPage);
    auto* section = find<TaxIdentitySection>(u"taxIdentitySection"_s);
    // For the GSTIN the inner field is measured, since TaxIDField also holds the status label
    // beneath it.
    const QList<QWidget*> boxes { find<PopUpPicker>(u"taxRegime"_s), find<TaxIDField>(u"gstin"_s)->field(),
        find<StatePicker>(u"businessState"_s), find<KField>(u"pan"_s), find<KField>(u"lutReference"_s) };
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->metaObject()->className());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->width(), boxes.first()->width());
        // Positions are mapped to the section because the boxes may have different parents, whose
        // own x values could not be compared.
        EXPECT_EQ(box->mapTo(section, QPoint(0, 0)).x(), boxes.first()->mapTo(section, QPoint(0, 0)).x());
    }
    // QFontInfo describes the font really used for drawing, which can differ from the one asked
    // for.
    const QFontInfo gstin(find<TaxIDField>(u"gstin"_s)->field()->lineEdit()->font());
    for (const char* name : { "pan", "lutReference" }) {
        const QFontInfo code(find<KField>(QString::fromLatin1(name))->lineEdit()->font());
        EXPECT_EQ(code.family(), gstin.family()) << name;
        EXPECT_EQ(code.pixelSize(), gstin.pixelSize()) << name;
    }
}

TEST_F(SettingsTest, TaxRowsAndFooterFollowTheRegime)
{
    openSettings(taxPage);
    // The widget is looked up before its visibility is asked, so a row that a regime does not show
    // must still exist, only hidden.
    const auto shown = [&](const char* name) { return find<QWidget>(QString::fromLatin1(name))->isVisible(); };
    const struct {
        TaxRegime regime;
        bool gst;
        bool simple;
        bool rate;
        bool indiaFooter;
    } cases[] = {
        { TaxRegime::gstIndia, true, false, true, true },
        { TaxRegime::gstComposition, true, false, false, true },
        { TaxRegime::simple, false, true, true, false },
        { TaxRegime::none, false, false, false, false },
    };
    auto* regime = find<PopUpPicker>(u"taxRegime"_s);
    ASSERT_EQ(regime->count(), 4);
    EXPECT_EQ(regime->itemText(1), u"GST (India, composition scheme)"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.regime).toStdString());
        // The enum value serves as the picker's index, so the order of the items must match the
        // order of TaxRegime. The activated signal is emitted by hand after the index is set, to
        // stand for a user's pick.
        regime->setCurrentIndex(int(c.regime));
        emit regime->activated(int(c.regime));
        settle();
        EXPECT_EQ(business().regime, c.regime);
        for (const char* name : { "gstin", "businessState", "pan", "lutReference" })
            EXPECT_EQ(shown(name), c.gst) << name;
        for (const char* name : { "taxName", "taxIDLabel", "taxID" })
            EXPECT_EQ(shown(name), c.simple) << name;
        // There are two rate menus, one for full GST and one for the simple tax; the row counts as
        // shown if either is visible. Under the composition scheme and with no tax, both must be
        // hidden.
        EXPECT_EQ(shown("defaultRateGST") || shown("defaultRate"), c.rate);
        const QString footer
            = child<ThemedLabel>(find<TaxIdentitySection>(u"taxIdentitySection"_s), u"sectionFooter"_s)->text();
        EXPECT_EQ(footer.startsWith(u"Vorra charges CGST + SGST (or UTGST)"_s), c.indiaFooter);
        if (!c.indiaFooter) {
            EXPECT_EQ(footer, u"Each line can carry its own rate. Tax is worked out per line and rounded half-up."_s);
        }
    }
}

TEST_F(SettingsTest, DefaultRateMenuOffersTheRatesOfTheRegime)
{
    openSettings(taxPage);
    auto* gst = find<RateMenu>(u"defaultRateGST"_s);
    EXPECT_EQ(gst->face(), u"18%"_s);
    QList<QAction*> items = gst->menu()->actions();
    // Guards the indexes used below; the menu may hold further items.
    ASSERT_GE(items.size(), 8);
    EXPECT_EQ(items[1]->text(), u"0.25%"_s);
    items[3]->trigger();
    settle();
    // Rates are stored in hundredths of a percent, so 5% is 500 and 0.25% would be 25.
    EXPECT_EQ(business().defaultTaxBP, 500);
    EXPECT_EQ(gst->face(), u"5%"_s);

    // A stored rate the menu does not offer shows as it is until another is chosen.
    changeBusiness([](Business& b) {
        b.regime = TaxRegime::simple;
        b.defaultTaxBP = 1800;
    });
    auto* common = find<RateMenu>(u"defaultRate"_s);
    EXPECT_TRUE(common->isVisible());
    EXPECT_EQ(common->face(), u"18%"_s);
    // The third item is 10%, stored as 1000, and it replaces the 1800 set above.
    common->menu()->actions().at(2)->trigger();
    EXPECT_EQ(business().defaultTaxBP, 1000);
}

TEST_F(SettingsTest, MoneySectionStoresCurrencyMonthAndOpensTheRatesSheet)
{
    openSettings(taxPage);
    auto* currency = find<PopUpPicker>(u"homeCurrency"_s);
    ASSERT_EQ(currency->count(), 18);
    EXPECT_EQ(currency->itemText(0), u"INR · Indian rupee"_s);
    EXPECT_EQ(currency->currentIndex(), 0);
    // Only the code is stored, although an item's text also carries the currency's name.
    currency->setCurrentIndex(6);
    emit currency->activated(6);
    EXPECT_EQ(business().homeCurrency, u"AUD"_s);
    // XYZ is not among the 18 items, so nothing is selected; the picker must not write a choice of
    // its own over the stored code.
    changeBusiness([](Business& b) { b.homeCurrency = u"XYZ"_s; });
    EXPECT_EQ(currency->currentIndex(), -1);
    EXPECT_EQ(business().homeCurrency, u"XYZ"_s);

    auto* month = find<PopUpPicker>(u"fyStartMonth"_s);
    ASSERT_EQ(month->count(), 12);
    EXPECT_EQ(month->currentText(), u"April"_s);
    EXPECT_EQ(month->itemText(8), u"September"_s);
    // The items run from January, while the stored month counts from 1: index 0 is stored as 1,
    // and September at index 8 would be 9.
    month->setCurrentIndex(0);
    emit month->activated(0);
    EXPECT_EQ(business().fyStartMonth, 1);

    // Another sheet is put up first, so the rates sheet found afterwards can only come from the
    // click, which must replace it.
    m_model->screenState().setSheet(Sheet::onboarding());
    QTest::mouseClick(find<QAbstractButton>(u"exchangeRates"_s), Qt::LeftButton);
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::rates());
}

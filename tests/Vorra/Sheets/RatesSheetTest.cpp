/*
 * Works the exchange-rates sheet through its own widgets and checks the rates that end up in the
 * books. Each test puts a library into the model before it opens the sheet, then reads the rows on
 * screen and the stored list, settling after each click or edit. The helpers look widgets up at
 * the time of the call, so they show the sheet as it is after the last change. Rates are stored in
 * millionths: 83'250'000 is 83.25.
 */
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Fields/PopUpPicker.h"
#include "Fields/RateField.h"
#include "Pieces/VorraButton.h"
#include "Sheets/RateRow.h"
#include "Sheets/RatesSheet.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

class RatesSheetTest : public SheetTest {
protected:
    // The tests index this list as if it were the stored rates, so rows have to be found in the
    // order the rates are held.
    QList<RateRow*> rows() const { return m_sheet->findChildren<RateRow*>(); }
    PopUpPicker* picker() const { return child<PopUpPicker>(u"newCode"_s); }
    VorraButton* addButton() const { return child<VorraButton>(u"addRate"_s); }
    QStringList offered() const
    {
        QStringList codes;
        for (int i = 0; i < picker()->count(); ++i)
            codes.append(picker()->itemText(i));
        return codes;
    }
    // Replaces the whole text, one key at a time: "83.25" passes through 8, 83, 83. and 83.2, and
    // each of these reaches the field as an edit of its own.
    void type(RateRow* row, const QString& text)
    {
        QLineEdit* edit = child<RateField>(row, u"rate"_s)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }
};

TEST_F(RatesSheetTest, AddsARateOfOneAndMovesThePickerOn)
{
    model().books().setLib(SheetBooks::indian());
    open<RatesSheet>(Sheet::rates());
    EXPECT_EQ(title(), u"Exchange rates"_s);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(offered().size(), 17);
    EXPECT_EQ(offered().first(), u"USD"_s);
    EXPECT_EQ(picker()->currentText(), u"USD"_s);

    addButton()->click();
    settle();
    ASSERT_EQ(model().books().lib().rates.size(), 1);
    EXPECT_EQ(model().books().lib().rates[0].currency, u"USD"_s);
    EXPECT_EQ(model().books().lib().rates[0].rateMicros, 1'000'000);
    ASSERT_EQ(rows().size(), 1);
    QStringList shown;
    for (const ThemedLabel* label : rows()[0]->findChildren<ThemedLabel*>())
        shown.append(label->text());
    EXPECT_EQ(shown, QStringList({ u"1 USD ="_s, u"INR"_s, u"updated 15 Jun"_s }));
    EXPECT_EQ(child<RateField>(rows()[0], u"rate"_s)->lineEdit()->text(), u"1"_s);
    // USD has a rate now, so it leaves the offer and the next code takes its place.
    EXPECT_EQ(picker()->currentText(), u"EUR"_s);
    // Each row's controls are named with its currency, so that rows read one after another are told apart.
    EXPECT_EQ(child<VorraButton>(rows()[0], u"removeRate"_s)->accessibleName(), u"Remove the USD rate"_s);
    EXPECT_EQ(child<RateField>(rows()[0], u"rate"_s)->accessibleName(), u"USD rate"_s);
    EXPECT_EQ(child<RateField>(rows()[0], u"rate"_s)->lineEdit()->accessibleName(), u"USD rate"_s);
}

TEST_F(RatesSheetTest, TypedRatesAreStoredAtOnceAndUnreadableOnesChangeNothing)
{
    Library lib = SheetBooks::indian();
    lib.rates = { FXRate(u"USD"_s, 83'000'000, Day(2025, 1, 2)) };
    model().books().setLib(lib);
    open<RatesSheet>(Sheet::rates());
    RateRow* row = rows()[0];
    EXPECT_EQ(child<RateField>(row, u"rate"_s)->lineEdit()->text(), u"83"_s);
    // Read after the sheet is open, so that a write made by the keys below shows as a different
    // number.
    const quint64 revision = model().books().revision();

    QLineEdit* edit = child<RateField>(row, u"rate"_s)->lineEdit();
    edit->setFocus();
    // Puts the cursor behind "83" with nothing selected, so the keys add to the text instead of
    // replacing it.
    edit->end(false);
    QTest::keyClicks(edit, u".00"_s); // 83., 83.0, 83.00: the rate already stored
    settle();
    EXPECT_EQ(model().books().revision(), revision);
    EXPECT_EQ(model().books().lib().rates[0].updated, Day(2025, 1, 2)) << "the same rate keeps its day";
    type(row, u"83.25"_s);
    EXPECT_EQ(model().books().lib().rates[0].rateMicros, 83'250'000);
    EXPECT_EQ(model().books().lib().rates[0].updated, Day(2025, 6, 15));

    // The last edit has already stamped the rate with today, so the old day goes back in: a
    // rejected text that still stamped the rate would otherwise go unseen. The row pointer is used
    // again below, so the sheet has to keep this row when the library is replaced.
    Library stamped = model().books().lib();
    stamped.rates[0].updated = Day(2025, 1, 2);
    model().books().setLib(stamped);
    settle();
    for (const QString& text : { u"0"_s, u"-5"_s, u"abc"_s }) {
        type(row, text);
        EXPECT_EQ(model().books().lib().rates[0].rateMicros, 83'250'000) << qPrintable(text);
        EXPECT_EQ(model().books().lib().rates[0].updated, Day(2025, 1, 2)) << qPrintable(text);
        EXPECT_EQ(child<RateField>(row, u"rate"_s)->lineEdit()->text(), text) << "the text stays as typed";
    }
}

TEST_F(RatesSheetTest, EveryCurrencyRatedLeavesNothingToAddUntilOneIsRemovedAndPicked)
{
    Library lib = SheetBooks::indian();
    for (const Currency& currency : Currency::all()) {
        if (currency.code != u"INR"_s)
            lib.rates.append(FXRate(currency.code, 2'000'000, Day(2025, 1, 2)));
    }
    lib.rates.append(FXRate(u"XYZ"_s, 5'000'000, Day(2025, 1, 2))); // written elsewhere
    lib.business.homeCurrency = u"INR"_s;
    model().books().setLib(lib);
    auto* sheet = open<RatesSheet>(Sheet::rates());
    // 17 known currencies besides INR, and XYZ, which gets a row though the list of known codes
    // lacks it.
    EXPECT_EQ(rows().size(), 18);
    EXPECT_EQ(picker()->count(), 0);
    EXPECT_TRUE(sheet->newCode().isEmpty());
    EXPECT_FALSE(addButton()->isEnabled());

    child<VorraButton>(rows()[1], u"removeRate"_s)->click(); // EUR
    settle();
    EXPECT_EQ(offered(), QStringList({ u"EUR"_s }));
    // A code that comes back is offered but not chosen, so Add stays off until the user picks it.
    EXPECT_EQ(picker()->currentIndex(), -1);
    EXPECT_FALSE(addButton()->isEnabled());
    EXPECT_EQ(rows().size(), 17);

    picker()->setCurrentIndex(0);
    // Setting the index alone is a change made by code; the activated signal is what tells of a
    // user's pick, so it is sent by hand.
    emit picker()->activated(0);
    EXPECT_TRUE(addButton()->isEnabled());
    addButton()->click();
    settle();
    EXPECT_EQ(model().books().lib().rates.last().currency, u"EUR"_s) << "a new rate goes at the end";
    EXPECT_TRUE(sheet->newCode().isEmpty());
    EXPECT_FALSE(addButton()->isEnabled());
}

TEST_F(RatesSheetTest, TheHomeCurrencyIsNeverOfferedYetItsStoredRateStaysEditable)
{
    Library lib = SheetBooks::indian();
    lib.business.homeCurrency = u"USD"_s;
    // A rate for what is now the home currency can be in the books. It is not offered as a new
    // one, but its row still takes edits and can be removed.
    lib.rates = { FXRate(u"USD"_s, 1'000'000, Day(2025, 1, 2)) };
    model().books().setLib(lib);
    open<RatesSheet>(Sheet::rates());
    EXPECT_FALSE(offered().contains(u"USD"_s));
    EXPECT_EQ(offered().first(), u"INR"_s);
    ASSERT_EQ(rows().size(), 1);
    type(rows()[0], u"2"_s);
    EXPECT_EQ(model().books().lib().rates[0].rateMicros, 2'000'000);
    child<VorraButton>(rows()[0], u"removeRate"_s)->click();
    settle();
    EXPECT_TRUE(model().books().lib().rates.isEmpty());
}

// Rates added one after another, with a rate typed between: every row stays on screen at its full
// height, and the sheet grows to hold them as each is added.
TEST_F(RatesSheetTest, EachAddedRowStaysVisibleAndTheSheetGrowsWithThem)
{
    model().books().setLib(SheetBooks::indian());
    QDialog* sheet = open<RatesSheet>(Sheet::rates());
    const auto click = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    };
    int height = sheet->height();
    for (int added = 1; added <= 3; ++added) {
        click(addButton());
        ASSERT_EQ(rows().size(), added);
        for (RateRow* row : rows()) {
            EXPECT_TRUE(row->isVisible()) << added;
            EXPECT_GE(row->height(), row->sizeHint().height()) << added;
            // The row's rectangle in the sheet's coordinates, so that a row cut off at any edge
            // fails the check.
            const QRect inSheet(row->mapTo(sheet, QPoint(0, 0)), row->size());
            EXPECT_TRUE(sheet->rect().contains(inSheet)) << added;
        }
        // The words above the rows and the buttons below keep their room.
        for (const QString& name : { u"sheetTitle"_s, u"sheetSubtitle"_s }) {
            auto* label = child<ThemedLabel>(name);
            // The height the wrapped text needs at the label's present width; less would cut off
            // its last line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << qPrintable(name) << " " << added;
        }
        EXPECT_GE(addButton()->mapTo(sheet, QPoint(0, 0)).y(),
            rows().last()->mapTo(sheet, QPoint(0, rows().last()->height())).y())
            << added;
        EXPECT_GT(sheet->height(), height) << added;
        // The next step is measured against this height, so the sheet must grow with each added
        // row and not just once.
        height = sheet->height();

        // The new rate has the keyboard, its 1 selected.
        QLineEdit* edit = child<RateField>(rows().last(), u"rate"_s)->lineEdit();
        ASSERT_TRUE(edit->hasFocus()) << added;
        // Settling after each key gives a refresh the chance to disturb the field between keys.
        // Had the first key not replaced the selected 1, the rate would not come out as 83.25.
        for (const QChar c : u"83.25"_s) {
            QTest::keyClicks(edit, QString(c));
            settle();
        }
        EXPECT_EQ(model().books().lib().rates.last().rateMicros, 83'250'000);
    }
}

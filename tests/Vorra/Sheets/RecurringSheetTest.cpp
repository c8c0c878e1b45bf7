/*
 * Tests the list of repeating expenses, where a row's controls write straight to its template in
 * the books. The tests load the library, open the sheet, work a row's picker, switch or stop
 * button, settle, and then compare the stored record and the rows still shown. Nothing waits for a
 * confirmation at the end: Done and Escape close the sheet.
 */
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Fields/PopUpPicker.h"
#include "Fields/Switch.h"
#include "Pieces/VorraButton.h"
#include "Sheets/RecurringRow.h"
#include "Sheets/RecurringSheet.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts on the 31st, so the anchor day is 31. The next day is set by hand to 31 July, which lets
// a test see whether a change of frequency moves it.
RecurringExpense repeating(const QString& vendor, qint64 amount, const QString& currency, Frequency frequency)
{
    Expense e(Day(2025, 5, 31));
    e.vendor = vendor;
    e.amount = amount;
    e.currency = currency;
    RecurringExpense r(e, frequency, Day(2025, 5, 31));
    r.nextDate = Day(2025, 7, 31);
    r.endDate = Day(2026, 1, 31);
    return r;
}

} // namespace

class RecurringSheetTest : public SheetTest {
protected:
    QList<RecurringRow*> rows() const { return m_sheet->findChildren<RecurringRow*>(); }
    QStringList texts(const RecurringRow* row) const
    {
        QStringList all;
        for (const ThemedLabel* label : row->findChildren<ThemedLabel*>())
            all.append(label->text());
        return all;
    }
};

TEST_F(RecurringSheetTest, ListsEachTemplateInItsOwnCurrencyWithItsNextDay)
{
    Library lib = SheetBooks::indian();
    lib.recurring = { repeating(QString(), 1'180'00, u"INR"_s, Frequency::monthly),
        repeating(u"  "_s, 2000, u"USD"_s, Frequency::yearly) };
    model().books().setLib(lib);
    open<RecurringSheet>(Sheet::recurring());
    EXPECT_EQ(title(), u"Recurring expenses"_s);
    EXPECT_EQ(subtitle(), u"Added automatically on their day, each time Vorra opens."_s);
    ASSERT_EQ(rows().size(), 2);
    // Only an empty vendor becomes "Untitled"; one made of spaces is shown as it is.
    EXPECT_EQ(texts(rows()[0]), QStringList({ u"Untitled"_s, u"₹1,180.00 · next 31 Jul 2025"_s }));
    EXPECT_EQ(texts(rows()[1]), QStringList({ u"  "_s, u"$20.00 · next 31 Jul 2025"_s }));
    EXPECT_EQ(child<PopUpPicker>(rows()[1], u"frequency"_s)->currentText(), u"Yearly"_s);
    EXPECT_FALSE(child<ThemedLabel>(u"empty"_s)->isVisible());
}

TEST_F(RecurringSheetTest, EachControlWritesItsRecordAtOnce)
{
    Library lib = SheetBooks::indian();
    lib.recurring = { repeating(u"Figma"_s, 1000, u"INR"_s, Frequency::monthly),
        repeating(u"Rent"_s, 5000000, u"INR"_s, Frequency::monthly) };
    lib.recurring[1].paused = true;
    model().books().setLib(lib);
    auto* sheet = open<RecurringSheet>(Sheet::recurring());

    // Raised by one before each comparison below, so a control that wrote twice, or not at all,
    // would fail.
    quint64 revision = model().books().revision();
    RecurringRow* figma = rows()[0];
    // Index 0 is weekly. The signal is emitted as well, since setting the index alone does not
    // report a user's pick.
    child<PopUpPicker>(figma, u"frequency"_s)->setCurrentIndex(0);
    emit child<PopUpPicker>(figma, u"frequency"_s)->activated(0);
    settle();
    EXPECT_EQ(model().books().lib().recurring[0].frequency, Frequency::weekly);
    EXPECT_EQ(model().books().lib().recurring[0].nextDate, Day(2025, 7, 31)) << "the next day stays";
    EXPECT_EQ(model().books().lib().recurring[0].anchorDay, 31);
    EXPECT_EQ(model().books().revision(), ++revision);

    RecurringRow* rent = rows()[1];
    // The switch shows active, the opposite of the stored paused flag, so a paused template starts
    // switched off and a click clears the flag.
    EXPECT_FALSE(child<Switch>(rent, u"active"_s)->isChecked());
    EXPECT_EQ(child<Switch>(rent, u"active"_s)->accessibleName(), u"Active"_s);
    child<Switch>(rent, u"active"_s)->click();
    settle();
    EXPECT_FALSE(model().books().lib().recurring[1].paused);
    EXPECT_EQ(model().books().revision(), ++revision);
    EXPECT_TRUE(model().savePending());
    // The expected id comes from the local copy of the library, made before the edits.
    EXPECT_EQ(rows()[1]->recordID(), lib.recurring[1].id) << "the row stays where it is";

    EXPECT_EQ(child<VorraButton>(figma, u"stopRepeating"_s)->accessibleName(), u"Stop repeating"_s);
    child<VorraButton>(figma, u"stopRepeating"_s)->click();
    settle();
    ASSERT_EQ(model().books().lib().recurring.size(), 1);
    EXPECT_EQ(model().books().lib().recurring[0].template_.vendor, u"Rent"_s);
    ASSERT_EQ(rows().size(), 1);

    // The row is looked up again, since the removal above has moved the remaining one to the
    // front.
    child<VorraButton>(rows()[0], u"stopRepeating"_s)->click();
    settle();
    EXPECT_TRUE(model().books().lib().recurring.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(child<ThemedLabel>(u"empty"_s)->isVisible());

    press(sheet, Qt::Key_Return);
    EXPECT_TRUE(closed()) << "Return presses Done";
}

TEST_F(RecurringSheetTest, NoTemplatesShowsOnlyTheExplanationAndDone)
{
    model().books().setLib(SheetBooks::indian());
    auto* sheet = open<RecurringSheet>(Sheet::recurring());
    EXPECT_EQ(child<ThemedLabel>(u"empty"_s)->text(),
        u"Open an expense and choose Repeat to have Vorra add it every week, month, quarter or year."_s);
    EXPECT_TRUE(child<ThemedLabel>(u"empty"_s)->isVisible());
    EXPECT_EQ(child<VorraButton>(u"primary"_s)->text(), u"Done"_s);
    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

/*
 * Takes the first-start sheet through each way out of it: Start, Escape and the sample books.
 * Answers stay in the sheet until Start, which writes them to the books in one step, saves at once
 * and closes. The tests therefore compare the books, and once the library read back from disk,
 * with what was typed. type() fills a named text field by key presses, replacing what it held, and
 * lets the interface settle before the test goes on.
 */
#include "SheetTesting.h"

#include "Fields/CurrencyPicker.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Fields/TaxIDField.h"
#include "LibraryStore/LibraryStore.h"
#include "Pieces/VorraButton.h"
#include "Sheets/OnboardingSheet.h"
#include "support/TestValues.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

class OnboardingSheetTest : public SheetTest {
protected:
    void type(const QString& name, const QString& text)
    {
        auto* field = child<KField>(name);
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
        settle();
    }
};

TEST_F(OnboardingSheetTest, StartWritesTheAnswersSavesAtOnceAndCloses)
{
    Library fresh = model().books().lib();
    fresh.business.showUPIQR = true;
    model().books().setLib(fresh);
    // An old report year, so that the later check of 2025 proves that Start sets it anew.
    model().screenState().setReportFY(FinancialYear { 2019, 4 });
    auto* sheet = open<OnboardingSheet>(Sheet::onboarding());
    EXPECT_EQ(title(), u"Set up your vorra"_s);
    EXPECT_EQ(subtitle(), u"Two minutes now, and every invoice prints correctly. Everything stays on this computer."_s);

    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isEnabled());
    type(u"businessName"_s, u"   "_s);
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed()) << "Return does nothing while the name is blank";

    type(u"businessName"_s, u" Lotus Studio "_s);
    auto* gstin = child<TaxIDField>(u"gstin"_s);
    QTest::keyClicks(gstin->field()->lineEdit(), u"27aapfu0939f1zv"_s);
    // Read after the typing and just before Return, so the difference below counts what Start
    // writes and nothing earlier.
    const quint64 before = model().books().revision();
    press(sheet, Qt::Key_Return);

    ASSERT_TRUE(closed());
    EXPECT_EQ(model().books().revision(), before + 1) << "one write of the books";
    EXPECT_EQ(model().screenState().reportFY(), (FinancialYear { 2025, 4 }));
    // No pending save means Start did not leave the write to a later, delayed one.
    EXPECT_FALSE(model().savePending());
    // A second store on the same folder reads the files themselves, so the checks below do not
    // rest on what the model holds in memory.
    const std::optional<Library> onDisk = LibraryStore(model().books().store().folder()).load();
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->onboarded);
    EXPECT_EQ(onDisk->business.name, u"Lotus Studio"_s);
    EXPECT_EQ(onDisk->business.taxID, u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(onDisk->business.stateCode, u"27"_s);
}

// A name typed with a joiner last, which waits for the letter after it, and started at once by
// Return or by Start pressed with the pointer: the books get the name as the box shows it.
TEST_F(OnboardingSheetTest, StartRecordsTheNameAsItShows)
{
    for (const bool byReturn : { true, false }) {
        SCOPED_TRACE(byReturn ? "Return" : "Start pressed with the pointer");
        auto* sheet = open<OnboardingSheet>(Sheet::onboarding());
        QLineEdit* name = child<KField>(u"businessName"_s)->lineEdit();
        name->setFocus(Qt::TabFocusReason);
        // The name ends in the zero-width joiner U+200D. The characters are sent one at a time as
        // key events that carry their text, since the joiner has no key code of its own.
        for (const QChar c : u"Kavya\u200D"_s) {
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
            settle();
        }
        if (byReturn)
            press(sheet, Qt::Key_Return);
        else
            QTest::mouseClick(child<VorraButton>(u"primary"_s), Qt::LeftButton);
        ASSERT_TRUE(closed());
        // The joiner had no letter after it to join, so it is left out of the stored name.
        EXPECT_EQ(str(model().books().lib().business.name), "Kavya");
    }
}

TEST_F(OnboardingSheetTest, OpensOnTheRegionOfTheNewBooksAndKeepsHiddenAnswers)
{
    Library fresh = model().books().lib();
    // The simple regime makes the sheet open on Elsewhere, which is segment 1; India is segment 0.
    fresh.business.regime = TaxRegime::simple;
    fresh.business.homeCurrency = u"GBP"_s;
    model().books().setLib(fresh);
    auto* sheet = open<OnboardingSheet>(Sheet::onboarding());
    EXPECT_FALSE(sheet->answers().india);
    EXPECT_EQ(child<SegmentPicker>(u"basedIn"_s)->selection(), 1);
    EXPECT_EQ(child<CurrencyPicker>(u"currency"_s)->code(), u"GBP"_s);
    EXPECT_TRUE(child<CurrencyPicker>(u"currency"_s)->isVisible());
    EXPECT_FALSE(child<TaxIDField>(u"gstin"_s)->isVisible());

    // India: type a GSTIN, go elsewhere and come back: the same text shows again.
    child<SegmentPicker>(u"basedIn"_s)->segment(0)->click();
    settle();
    auto* gstin = child<TaxIDField>(u"gstin"_s);
    ASSERT_TRUE(gstin->isVisible());
    QTest::keyClicks(gstin->field()->lineEdit(), u"27ABCDE1234F1Z5"_s);
    // The box starts ticked, so this click unticks it and hides the GSTIN field.
    child<QCheckBox>(u"registered"_s)->click();
    settle();
    EXPECT_FALSE(gstin->isVisible());
    child<SegmentPicker>(u"basedIn"_s)->segment(1)->click();
    // The region is now India again but the field stays hidden, until the next click ticks the
    // registered box once more.
    child<SegmentPicker>(u"basedIn"_s)->segment(0)->click();
    child<QCheckBox>(u"registered"_s)->click();
    settle();
    EXPECT_TRUE(gstin->isVisible());
    EXPECT_EQ(gstin->text(), u"27ABCDE1234F1Z5"_s);
    EXPECT_EQ(child<CurrencyPicker>(u"currency"_s)->code(), u"GBP"_s) << "India does not change the chosen currency";
}

TEST_F(OnboardingSheetTest, EscapeClosesWithoutApplyingAnything)
{
    // A full copy of the library, so the comparison after Escape covers all its fields and not
    // just the name.
    const Library before = model().books().lib();
    auto* sheet = open<OnboardingSheet>(Sheet::onboarding());
    type(u"businessName"_s, u"Lotus Studio"_s);
    press(sheet, Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(model().books().lib(), before);
    EXPECT_FALSE(model().books().lib().onboarded);
}

TEST_F(OnboardingSheetTest, ExploreSampleBooksOpensTheSampleBooksInPlaceOfTheSheet)
{
    // The variable belongs to the whole test process, so its value is kept here and put back
    // before the checks. A null QByteArray means it was not set, which differs from being set to
    // an empty text.
    const QByteArray saved = qgetenv("VORRA_LIBRARY_DIR");
    // The sample books are opened in a folder beside this one, so pointing it into the temporary
    // directory keeps them there too.
    qputenv("VORRA_LIBRARY_DIR", m_temp.filePath(u"Library"_s).toUtf8());
    open<OnboardingSheet>(Sheet::onboarding());
    type(u"businessName"_s, u"Lotus Studio"_s);
    child<VorraButton>(u"exploreSample"_s)->click();
    settle();
    if (saved.isNull())
        qunsetenv("VORRA_LIBRARY_DIR");
    else
        qputenv("VORRA_LIBRARY_DIR", saved);

    EXPECT_TRUE(model().books().isSample());
    EXPECT_FALSE(model().screenState().sheet()) << "the sheet host closes the sheet when the model's sheet goes";
    EXPECT_EQ(model().books().store().folder(), m_temp.filePath(u"Sample books"_s));
    EXPECT_FALSE(model().books().lib().clients.isEmpty());
    // The sample books have a business name of their own, which the abandoned answers must not
    // replace.
    EXPECT_NE(model().books().lib().business.name, u"Lotus Studio"_s)
        << "the typed answers stay out of the sample books";
}

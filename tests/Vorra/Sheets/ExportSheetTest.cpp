/*
 * Runs the year-end export sheet from opening to a finished bundle. SetUp() fills the books with
 * two financial years and replaces the model's folder picker and reveal action with lambdas, so no
 * system dialog opens and the calls are recorded. A test chooses the picker's answer through
 * m_folder: left empty it means a cancelled choice, while a path lets the export run. The export
 * goes on after the key press returns, so tests that need its result wait for it with a time
 * limit.
 */
#include "AppModel/Exports.h"
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/VorraButton.h"
#include "Sheets/ExportSheet.h"
#include "support/Patience.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

class ExportSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the lines below already use model().
        SheetTest::SetUp();
        Library lib = SheetBooks::indian();
        SheetBooks::addInvoice(lib, 1'000'00, u"INV-23-24/001"_s, Day(2023, 6, 1));
        lib.expenses
            = { SheetBooks::expenseWithFiles(Day(2023, 7, 1), 2), SheetBooks::expenseWithFiles(Day(2024, 7, 1), 1) };
        model().books().setLib(lib);
        model().screenState().setReportFY(FinancialYear { 2023, 4 });
        // The lambda reads m_folder when it is called, so a test can set the folder after SetUp()
        // and before it presses Return.
        model().pickFolder = [this](const QString& prompt) -> std::optional<QString> {
            m_prompts.append(prompt);
            return m_folder;
        };
        model().reveal = [this](const QString& path) { m_revealed.append(path); };
    }
    QString value(const QString& name) const { return child<ThemedLabel>(name)->text(); }

    QStringList m_prompts;
    std::optional<QString> m_folder;
    QStringList m_revealed;
};

TEST_F(ExportSheetTest, OpensOnTheReportsYearAndCountsTheChosenOne)
{
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    EXPECT_EQ(title(), u"Year-end bundle"_s);
    EXPECT_EQ(subtitle(), u"Everything your accountant asks for, in one folder and a .zip."_s);
    auto* years = child<PopUpPicker>(u"year"_s);
    // The books give 2023-24 and 2024-25, and the current day adds 2025-26, newest first.
    EXPECT_EQ(years->count(), 3);
    EXPECT_EQ(years->itemText(0), u"2025-26"_s);
    EXPECT_EQ(years->currentText(), u"2023-24"_s);
    EXPECT_EQ(value(u"documents"_s), u"1 PDF"_s);
    EXPECT_EQ(value(u"expenses"_s), u"1 row"_s);
    // One expense with two files: receipts count files, while the row above counts expenses.
    EXPECT_EQ(value(u"receipts"_s), u"2 files, renamed by date and vendor"_s);
    EXPECT_EQ(value(u"summaries"_s), u"P&L, GST (3B and GSTR-1 style)"_s);

    years->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
    // sends the signal itself to make the sheet take the new year.
    emit years->activated(1);
    EXPECT_EQ(sheet->year(), (FinancialYear { 2024, 4 }));
    EXPECT_EQ(value(u"documents"_s), u"0 PDFs"_s);
    EXPECT_EQ(value(u"receipts"_s), u"1 file, renamed by date and vendor"_s);
    EXPECT_EQ(model().screenState().reportFY(), (FinancialYear { 2023, 4 })) << "the reports keep their year";
}

TEST_F(ExportSheetTest, TheBasisIsTheModelsAndStaysAfterCancel)
{
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    auto* basis = child<SegmentPicker>(u"basis"_s);
    EXPECT_EQ(basis->items(), QStringList({ u"By invoice date"_s, u"By payment received"_s }));
    EXPECT_EQ(basis->selection(), 0);
    basis->segment(1)->click();
    // The click writes straight to the model's screen state. There is no later step that applies
    // it, which is why Escape does not undo it.
    EXPECT_EQ(model().screenState().reportBasis(), IncomeBasis::cash);
    EXPECT_EQ(basis->selection(), 1);
    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(model().screenState().reportBasis(), IncomeBasis::cash);
    EXPECT_TRUE(m_prompts.isEmpty()) << "Escape exports nothing";
}

TEST_F(ExportSheetTest, ReturnAsksForAFolderForTheChosenYear)
{
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    // The doubled ampersand is Qt's escape for a literal one; a single one would mark a shortcut
    // letter.
    EXPECT_EQ(child<VorraButton>(u"primary"_s)->text(), u"Choose Folder && Export…"_s);
    press(sheet, Qt::Key_Return);
    EXPECT_EQ(m_prompts, QStringList({ u"Choose where to save the 2023-24 bundle"_s }));
    EXPECT_TRUE(closed()) << "a cancelled folder choice ends the export and the sheet";
}

TEST_F(ExportSheetTest, ShowsTheBundleBeingWrittenAndClosesWhenItIsDone)
{
    m_folder = m_temp.filePath(u"Exports"_s);
    // The folder is made beforehand, as a real picker would return one that exists.
    QDir().mkpath(*m_folder);
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    // The spy must be attached before Return starts the export, or early progress signals would be
    // missed.
    QSignalSpy progress(&model().exports(), &Exports::progress);
    press(sheet, Qt::Key_Return);
    ASSERT_FALSE(closed()) << "the sheet stays while the bundle is written";
    EXPECT_TRUE(child<QWidget>(u"progress"_s)->isVisible());
    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isVisible());
    EXPECT_EQ(child<QWidget>(u"progress"_s)->findChild<ThemedLabel*>()->text(), u"Writing the 2023-24 bundle…"_s);

    // Waits for the sheet to close itself once the bundle is done; kPatientMs bounds the wait, so
    // a stuck export fails the test instead of hanging it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_sheet; }, kPatientMs));
    EXPECT_TRUE(closed());
    EXPECT_FALSE(progress.isEmpty());
    // An assertion rather than an expectation, because the lines below index the first entry.
    ASSERT_EQ(m_revealed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(m_revealed[0]));
    EXPECT_TRUE(m_revealed[0].endsWith(u".zip"_s));
    EXPECT_EQ(model().screenState().lastBundle(), m_revealed[0]);
}

TEST_F(ExportSheetTest, EscapeWhileWritingLeavesTheBundleToTheModel)
{
    m_folder = m_temp.filePath(u"Exports"_s);
    QDir().mkpath(*m_folder);
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    press(sheet, Qt::Key_Return);
    // Makes sure the export is still under way, otherwise Escape would be tested on a finished
    // one.
    ASSERT_TRUE(model().exports().running());
    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // The sheet is gone by now, so the wait has to watch the exports object of the model instead.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model().exports().running(); }, kPatientMs));
    settle();
    EXPECT_EQ(m_revealed.size(), 1) << "the bundle is still written and shown";
}

TEST_F(ExportSheetTest, AReportsYearNotListedIsStillTheOneCountedAndExported)
{
    // The books' years start in April, so the list holds no year that starts in January and the
    // picker has nothing to select.
    model().screenState().setReportFY(FinancialYear { 2023, 1 }); // the start month changed since
    auto* sheet = open<ExportSheet>(Sheet::exportYear());
    EXPECT_EQ(child<PopUpPicker>(u"year"_s)->currentIndex(), -1);
    // The expense of July 2023 is counted and the one of July 2024 is not, so the count follows
    // the report's year and not a listed one.
    EXPECT_EQ(value(u"expenses"_s), u"1 row"_s); // the calendar year 2023
    press(sheet, Qt::Key_Return);
    EXPECT_EQ(m_prompts, QStringList({ u"Choose where to save the 2023 bundle"_s }));
}

/*
 * Exercises the reports screen around its tabs: the financial years it offers, the subtitle, year
 * picker and tab segments, the CSV export and the width of the report column. The tests fill a
 * Library, hand it to the model, open a ReportsView on that model, then act either on the model or
 * on child widgets found by object name. The model holds the chosen year and tab, and the view
 * catches up when events are processed, so processEvents stands between a change and a check of
 * what is shown. Today is 15 June 2025 for the view.
 */
#include "Export/Exporter.h"
#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "ReportsView/BillableTab.h"
#include "ReportsView/OwedTab.h"
#include "ReportsView/ProfitLossTab.h"
#include "ReportsView/ReportsView.h"
#include "ReportsView/TaxTab.h"
#include "Views/MeasuredColumn.h"
#include "Vorra/ScreenTesting.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace ReportsTest;

using ReportsFrame = ScreenTest;

// The year around today is offered even before anything is added, and years without entries, such
// as 2023-24, are left out.
TEST_F(ReportsFrame, YearsOfTheBooksNewestFirst)
{
    auto labels = [](const QList<FinancialYear>& years) {
        QStringList all;
        for (const FinancialYear& y : years)
            all.append(y.label());
        return all;
    };
    const Day today { 2025, 6, 15 };
    Library lib = books();
    EXPECT_EQ(labels(ReportsView::yearsOf(lib, today)), QStringList({ u"2025-26"_s }));

    // With an April start, 31 March 2025 is the last day of 2024-25 and 1 April 2024 its first, so
    // two expenses give one entry.
    addExpense(lib, { 2025, 3, 31 }, 100);
    addExpense(lib, { 2024, 4, 1 }, 100); // the same year again
    // A draft estimate and a void document bring in their years too: June 2019 gives 2019-20 and
    // January 2022 gives 2021-22.
    addDoc(lib, { .kind = DocKind::estimate, .state = DocState::draft, .issued = { 2019, 6, 10 } });
    addDoc(lib, { .state = DocState::void_, .issued = { 2022, 1, 5 } });
    EXPECT_EQ(labels(ReportsView::yearsOf(lib, today)),
        QStringList({ u"2025-26"_s, u"2024-25"_s, u"2021-22"_s, u"2019-20"_s }));

    // The same dates regroup by calendar year: 31 March 2025 now shares 2025 with today, and 5
    // January 2022 moves from 2021-22 to 2022.
    lib.business.fyStartMonth = 1;
    EXPECT_EQ(labels(ReportsView::yearsOf(lib, today)), QStringList({ u"2025"_s, u"2024"_s, u"2022"_s, u"2019"_s }));
}

TEST_F(ReportsFrame, HeaderTabsAndYearFollowTheModel)
{
    Library lib = books();
    addExpense(lib, { 2024, 5, 1 }, 100);
    model().books().setLib(lib);
    // A FinancialYear is its first calendar year and its start month, so this one runs from 1
    // April 2025.
    model().screenState().setReportFY({ 2025, 4 });
    ReportsView* view = open(new ReportsView(model()));
    auto subtitle = [&] { return child<ThemedLabel>(view, u"pageSubtitle"_s)->text(); };
    EXPECT_EQ(subtitle(), u"Year 2025-26 · 1 Apr 2025 – 31 Mar 2026 · amounts in INR"_s);
    // One entry for today's year and one for the expense of 1 May 2024.
    EXPECT_EQ(child<PopUpPicker>(view, u"yearPicker"_s)->count(), 2);
    EXPECT_EQ(child<PopUpPicker>(view, u"yearPicker"_s)->currentText(), u"2025-26"_s);
    EXPECT_TRUE(child<ProfitLossTab>(view, u"profitAndLossTab"_s)->isVisible());
    EXPECT_EQ(view->taxChoice().scope, TaxPeriod::quarter);
    EXPECT_EQ(view->taxChoice().anchor, Day(2025, 6, 15));

    // Choosing the older year writes the model; the subtitle follows.
    emit child<PopUpPicker>(view, u"yearPicker"_s)->activated(1);
    // Index 1 is the older year because the list runs newest first. The signal is emitted by hand,
    // which alone does not move the picker, so its text below shows it following the model.
    EXPECT_EQ(model().screenState().reportFY(), (FinancialYear { 2024, 4 }));
    QApplication::processEvents();
    EXPECT_EQ(subtitle(), u"Year 2024-25 · 1 Apr 2024 – 31 Mar 2025 · amounts in INR"_s);
    EXPECT_EQ(child<PopUpPicker>(view, u"yearPicker"_s)->currentText(), u"2024-25"_s);

    // A tab segment writes the tab, and the model's tab is the one shown.
    child<SegmentPicker>(view, u"reportTabs"_s)->segment(3)->click();
    // The click reaches the model at once, but the change of visible tab is checked only after
    // events have run.
    EXPECT_EQ(model().screenState().reportTab(), ReportTab::owedToYou);
    QApplication::processEvents();
    EXPECT_TRUE(child<OwedTab>(view, u"owedTab"_s)->isVisible());
    EXPECT_TRUE(child<ProfitLossTab>(view, u"profitAndLossTab"_s)->isHidden());
    model().screenState().setReportTab(ReportTab::billable);
    QApplication::processEvents();
    EXPECT_TRUE(child<BillableTab>(view, u"billableTab"_s)->isVisible());
    EXPECT_TRUE(child<OwedTab>(view, u"owedTab"_s)->isHidden());
    EXPECT_EQ(child<SegmentPicker>(view, u"reportTabs"_s)->selection(), 4);

    // The bundle button opens its sheet and changes nothing else.
    view->findChild<VorraButton*>(u"yearEndBundle"_s)->click();
    EXPECT_EQ(model().screenState().sheet(), Sheet::exportYear());
    EXPECT_EQ(model().screenState().screen(), Screen::vorra);
    EXPECT_EQ(model().screenState().reportTab(), ReportTab::billable);

    // Euros and a January start.
    Library euros = books();
    euros.business.regime = TaxRegime::simple;
    euros.business.homeCurrency = u"EUR"_s;
    euros.business.fyStartMonth = 1;
    model().books().setLib(euros);
    // The report year carries its own start month, so it is set again beside the library's
    // fyStartMonth.
    model().screenState().setReportFY({ 2025, 1 });
    QApplication::processEvents();
    EXPECT_EQ(subtitle(), u"Year 2025 · 1 Jan 2025 – 31 Dec 2025 · amounts in EUR"_s);
}

TEST_F(ReportsFrame, ExportOfEachTab)
{
    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s, {}).id;
    // 100000 plus 18% tax is 118000, so the payment settles the invoice in full and cash basis has
    // income to show for the year.
    addDoc(lib,
        { .issued = { 2024, 6, 10 },
            .lines = { line(100000, 1800) },
            .clientID = acme,
            .number = u"INV-1"_s,
            .payments = { paid({ 2024, 7, 1 }, 118000) } });
    // The reference points into lib, so the vendor set here reaches both the expected tables and
    // the file written at the end.
    Expense& e = addExpense(lib, { 2024, 6, 12 }, 5900, 900);
    e.vendor = u"=HYPERLINK(\"x\")"_s; // a formula from outside: written disarmed
    const FinancialYear year { 2024, 4 };
    // With an April start, the quarter around 20 May 2024 is 1 April to 30 June 2024.
    const Period quarter = Period::quarter({ 2024, 5, 20 }, 4);
    const Period fy = Period::fy(year);

    // Spending exports the same table as profit and loss. The tax tab takes the tax period, while
    // the other tabs take the whole financial year.
    const struct {
        ReportTab tab;
        QString name;
        CSV table;
    } cases[] = {
        { ReportTab::profitAndLoss, u"Profit and loss 2024-25.csv"_s, Exporter::pnlCSV(lib, year, IncomeBasis::cash) },
        { ReportTab::spending, u"Profit and loss 2024-25.csv"_s, Exporter::pnlCSV(lib, year, IncomeBasis::cash) },
        { ReportTab::tax, u"GST summary 1 Apr 2024 – 30 Jun 2024.csv"_s, Exporter::taxCSV(lib, quarter) },
        { ReportTab::owedToYou, u"Invoices 2024-25.csv"_s, Exporter::invoicesCSV(lib, fy) },
        { ReportTab::billable, u"Expenses 2024-25.csv"_s, Exporter::expensesCSV(lib, fy, {}) },
    };
    for (const auto& c : cases) {
        const ReportExport chosen = ReportExport::of(lib, c.tab, year, IncomeBasis::cash, quarter);
        EXPECT_EQ(chosen.name, c.name) << int(c.tab);
        EXPECT_EQ(chosen.table, c.table) << int(c.tab);
    }
    // A period of one calendar month is named by its month, a longer one by its first and last
    // day.
    EXPECT_EQ(ReportExport::of(lib, ReportTab::tax, year, IncomeBasis::accrual, Period::month({ 2024, 4, 9 })).name,
        u"GST summary April 2024.csv"_s);
    lib.business.regime = TaxRegime::simple;
    EXPECT_EQ(ReportExport::of(lib, ReportTab::tax, year, IncomeBasis::accrual, fy).name,
        u"Tax summary 1 Apr 2024 – 31 Mar 2025.csv"_s);
    // Put back so that the export through the screen gets its GST name again.
    lib.business.regime = TaxRegime::gstIndia;

    // Through the screen: the tab, year, basis and tax period of the moment, saved where the user
    // says, with the formula guard of the CSV writer; a cancel writes and says nothing.
    model().books().setLib(lib);
    model().screenState().setReportFY(year);
    model().screenState().setReportTab(ReportTab::billable);
    ReportsView* view = open(new ReportsView(model()));
    QStringList offered;
    // Empty stands for a cancelled save dialog. The lambda holds this by reference, so a later
    // assignment decides what the next click gets.
    std::optional<QString> answer;
    model().pickSaveURL = [&](const QString& name, const FileTypes&) {
        offered.append(name);
        return answer;
    };
    view->findChild<VorraButton*>(u"exportCSV"_s)->click();
    EXPECT_EQ(offered, QStringList({ u"Expenses 2024-25.csv"_s }));
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::Files), QStringList());

    answer = m_temp.filePath(u"chosen.csv"_s);
    model().screenState().setReportTab(ReportTab::tax);
    QApplication::processEvents();
    // The tax period steps from April–June 2025 to January–March 2025, whatever the year in the
    // header.
    view->stepTaxPeriod(-1); // the quarter before today's
    view->findChild<VorraButton*>(u"exportCSV"_s)->click();
    EXPECT_EQ(offered.last(), u"GST summary 1 Jan 2025 – 31 Mar 2025.csv"_s);
    model().screenState().setReportTab(ReportTab::billable);
    // The answer is still chosen.csv, so this export replaces the tax summary; the exact
    // comparison below would fail on leftovers.
    view->findChild<VorraButton*>(u"exportCSV"_s)->click();
    QFile file(*answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file opens with the three-byte UTF-8 mark, which mid(3) skips before the text is
    // compared.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(written.mid(3)), Exporter::expensesCSV(lib, Period::fy(year), {}).text());
    // The leading apostrophe makes a spreadsheet take the vendor as text, not as a formula.
    EXPECT_TRUE(written.contains("'=HYPERLINK"));
}

// On a wide window the report keeps to a readable column in the middle of the screen, the header
// and the tabs above it flush with it; a screen narrower than the column is filled as before.
TEST_F(ReportsFrame, ReportKeepsToAReadableColumn)
{
    model().screenState().setReportTab(ReportTab::tax);
    model().books().setLib(books());
    ReportsView* view = open(new ReportsView(model()));
    // Positions are mapped into the view's coordinates, since the widgets sit in different
    // parents.
    auto placed = [&](const QString& name) {
        auto* widget = child<QWidget>(view, name);
        return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    };
    for (const int width :
        { Theme::minWindow.width() - Theme::railWidth, 1320 - Theme::railWidth, 1920 - Theme::railWidth }) {
        m_window->resize(width, 1400); // tall enough not to scroll
        // A resize may arrive later, so the test waits for the view's width and then lets the
        // layout finish.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() == width; }, kPatientMs));
        QApplication::processEvents();
        // The column is the content measure or the width less 24 on each side, whichever is
        // smaller. At a width of 600 with a measure above 552, it is 552 wide and starts at 24.
        const int column = std::min(width - 2 * 24, Measure::content);
        const int left = (width - column) / 2;
        SCOPED_TRACE(width);
        EXPECT_EQ(placed(u"gstTables"_s).left(), left);
        EXPECT_EQ(placed(u"gstTables"_s).width(), column);
        EXPECT_EQ(placed(u"reportTabs"_s).left(), left);
        EXPECT_EQ(placed(u"pageTitle"_s).left(), left);
        // QRect::right() is the last pixel inside, hence the minus one: left 24 and width 552 end
        // at 575.
        EXPECT_EQ(placed(u"yearEndBundle"_s).right(), left + column - 1);
    }
}

#include "HomeView/HomeView.h"
#include "Fixtures/SampleBooks.h"
#include "HomeView/FirstSteps.h"
#include "HomeView/MonthLedger.h"
#include "HomeView/TinGauge.h"
#include "HomeView/YearStrip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Reports/Reports.h"
#include "Views/MeasuredColumn.h"
#include "Vorra/ScreenTesting.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using namespace ReportsTest;

using HomeScreen = ScreenTest;

TEST_F(HomeScreen, AWorkedMonthKeepsWhatCameInLessWhatWentOut)
{
    // Billed ₹1,00,000 + 18 % and paid in full; spent ₹20,000 + 18 % with the tax claimed.
    Library lib = ScreenTest::books();
    const QUuid client = addClient(lib, u"Acme"_s, {}).id;
    addDoc(lib,
        { .issued = { 2025, 6, 2 },
            .due = { 2025, 6, 20 },
            .lines = { line(10000000, 1800) },
            .clientID = client,
            .number = u"INV-1"_s,
            .payments = { paid({ 2025, 6, 10 }, 11800000) } });
    addExpense(lib, { 2025, 6, 3 }, 2360000, 360000);
    model().books().setLib(lib);
    HomeView view(model());
    MonthLedger* ledger = child<MonthLedger>(&view, u"monthLedger"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"cameIn"_s)->amount(), u"₹1,00,000.00"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"wentOut"_s)->amount(), u"₹20,000.00"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"setAside"_s)->amount(), u"₹14,400.00"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"kept"_s)->amount(), u"₹80,000.00"_s);
    // The gauge's parts make up its whole.
    const TinGauge::Shares shares = child<TinGauge>(ledger, u"tinGauge"_s)->shares();
    EXPECT_DOUBLE_EQ(shares.wentOut + shares.tax + shares.kept, 1.0);
    EXPECT_DOUBLE_EQ(shares.kept, 8000000.0 / 11440000);
    // The sentence names the whole it splits, which no figure shows.
    EXPECT_EQ(child<TinGauge>(ledger, u"tinGauge"_s)->sentence(),
        u"Of every ₹100 of the month’s income and the tax on it (₹1,14,400.00 in all): ₹17.48 went out, ₹12.59 is for tax and ₹69.93 is yours."_s);

    // Books whose one invoice of the month is issued and not yet paid: nothing came in, so nothing
    // is kept.
    Library billed = ScreenTest::books();
    addDoc(billed,
        { .issued = { 2025, 6, 2 },
            .due = { 2025, 6, 20 },
            .lines = { line(10000000, 1800) },
            .clientID = addClient(billed, u"Acme"_s, {}).id,
            .number = u"INV-1"_s });
    model().books().setLib(billed);
    view.refresh();
    EXPECT_EQ(child<LedgerFigure>(ledger, u"cameIn"_s)->amount(), u"₹0.00"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"kept"_s)->amount(), u"₹0.00"_s);
    EXPECT_EQ(child<LedgerFigure>(ledger, u"kept"_s)->note(), u"Nothing came in yet"_s);
    EXPECT_EQ(child<TinGauge>(ledger, u"tinGauge"_s)->sentence(),
        u"Nothing came in yet this month; ₹18,000.00 is set aside for tax."_s);
}

TEST_F(HomeScreen, LedgerFiguresAndNotes)
{
    model().books().setLib(june2025Books(TaxRegime::gstIndia));
    HomeView view(model());
    auto* cameIn = child<LedgerFigure>(&view, u"cameIn"_s);
    auto* wentOut = child<LedgerFigure>(&view, u"wentOut"_s);
    auto* setAside = child<LedgerFigure>(&view, u"setAside"_s);
    auto* kept = child<LedgerFigure>(&view, u"kept"_s);
    EXPECT_EQ(cameIn->amount(), u"₹10,000.00"_s);
    EXPECT_EQ(cameIn->note(), u"Received · ₹15,000.00 billed"_s);
    EXPECT_EQ(wentOut->note(), u"2 expenses"_s);
    EXPECT_EQ(setAside->label(), u"Set aside for GST"_s);
    EXPECT_EQ(setAside->note(), u"Tax collected less tax claimable"_s);
    EXPECT_EQ(kept->amount(), u"₹8,500.00"_s);
    EXPECT_EQ(kept->note(), u"Yours to keep"_s);
    EXPECT_EQ(kept->color(), Theme::ink);

    // May: one expense, nothing in; kept below zero in brick.
    view.showPreviousMonth();
    EXPECT_EQ(cameIn->note(), u"Payments received"_s);
    EXPECT_EQ(wentOut->note(), u"1 expense"_s);
    EXPECT_EQ(kept->amount(), u"\u2212₹100.00"_s);
    EXPECT_EQ(kept->note(), u"Spent more than came in"_s);
    EXPECT_EQ(kept->color(), Theme::brick);

    // A VAT business: its own tax name; a business that charges no tax: no set-aside figure.
    Library vat = june2025Books(TaxRegime::simple);
    vat.business.taxName = u"VAT"_s;
    model().books().setLib(vat);
    view.refresh();
    EXPECT_EQ(setAside->label(), u"Set aside for VAT"_s);
    EXPECT_FALSE(setAside->isHidden());
    model().books().setLib(june2025Books(TaxRegime::gstComposition));
    view.refresh();
    EXPECT_TRUE(setAside->isHidden());
}

TEST_F(HomeScreen, TheGaugeNamesItsWholeAsIncomeAndTaxNotAsMoneyReceived)
{
    // June: ₹11,800.00 received for a ₹10,000.00 + 18 % invoice, a ₹5,000.00 + 18 % invoice unpaid,
    // and ₹270.00 of input tax claimed on two expenses. The gauge splits the income with the tax set
    // aside for both invoices, ₹10,000.00 + ₹2,430.00, which is not the ₹11,800.00 that came in.
    model().books().setLib(june2025Books(TaxRegime::gstIndia));
    HomeView view(model());
    EXPECT_EQ(child<LedgerFigure>(&view, u"cameIn"_s)->amount(), u"₹10,000.00"_s);
    EXPECT_EQ(child<LedgerFigure>(&view, u"setAside"_s)->amount(), u"₹2,430.00"_s);
    EXPECT_EQ(child<LedgerFigure>(&view, u"kept"_s)->amount(), u"₹8,500.00"_s);
    auto* gauge = child<TinGauge>(&view, u"tinGauge"_s);
    EXPECT_EQ(gauge->sentence(),
        u"Of every ₹100 of the month’s income and the tax on it (₹12,430.00 in all): ₹12.07 went out, ₹19.55 is for tax and ₹68.38 is yours."_s);
    EXPECT_EQ(gauge->accessibleName(), gauge->sentence());

    // With nothing set aside the whole is the income alone, still not called money received.
    model().books().setLib(june2025Books(TaxRegime::gstComposition));
    view.refresh();
    EXPECT_EQ(gauge->sentence(), u"Of every ₹100 of the month’s income: ₹15 went out and ₹85 is yours."_s);
}

TEST_F(HomeScreen, MonthStepsBackAndOnToThisMonth)
{
    HomeView* view = open(new HomeView(model()));
    auto title = [&] { return child<ThemedLabel>(view, u"pageTitle"_s)->text(); };
    EXPECT_EQ(title(), u"June 2025"_s);
    EXPECT_TRUE(child<VorraButton>(view, u"thisMonth"_s)->isHidden());
    EXPECT_FALSE(child<VorraButton>(view, u"nextMonth"_s)->isEnabled());
    EXPECT_EQ(child<VorraButton>(view, u"previousMonth"_s)->accessibleName(), u"Previous month"_s);

    child<VorraButton>(view, u"previousMonth"_s)->click();
    EXPECT_EQ(title(), u"May 2025"_s);
    EXPECT_FALSE(child<VorraButton>(view, u"thisMonth"_s)->isHidden());
    EXPECT_TRUE(child<VorraButton>(view, u"nextMonth"_s)->isEnabled());
    child<VorraButton>(view, u"nextMonth"_s)->click();
    EXPECT_EQ(title(), u"June 2025"_s);
    EXPECT_TRUE(child<VorraButton>(view, u"thisMonth"_s)->isHidden());
    EXPECT_FALSE(child<VorraButton>(view, u"nextMonth"_s)->isEnabled());
    child<VorraButton>(view, u"nextMonth"_s)->click(); // disabled: stays
    EXPECT_EQ(view->month(), Day(2025, 6, 1));

    // Across the year's turn; "This month" comes back at once.
    view->setMonth({ 2025, 1, 1 });
    child<VorraButton>(view, u"previousMonth"_s)->click();
    EXPECT_EQ(title(), u"December 2024"_s);
    EXPECT_EQ(child<YearStrip>(view, u"yearStrip"_s)->title(), u"Year 2024-25"_s);
    child<VorraButton>(view, u"thisMonth"_s)->click();
    EXPECT_EQ(view->month(), Day(2025, 6, 1));
    EXPECT_EQ(child<YearStrip>(view, u"yearStrip"_s)->title(), u"Year 2025-26"_s);
}

TEST_F(HomeScreen, ComingBackStartsOnThisMonth)
{
    HomeView* view = open(new HomeView(model()));
    view->setMonth({ 2025, 3, 1 });
    model().screenState().setSheet(Sheet::recurring()); // a sheet over the screen is not leaving it
    model().screenState().setScreen(Screen::vorra);
    QApplication::processEvents();
    EXPECT_EQ(view->month(), Day(2025, 3, 1));
    model().screenState().setScreen(Screen::invoices);
    model().screenState().setScreen(Screen::vorra);
    QApplication::processEvents();
    EXPECT_EQ(view->month(), Day(2025, 6, 1));
    EXPECT_EQ(child<ThemedLabel>(view, u"pageTitle"_s)->text(), u"June 2025"_s);
}

TEST_F(HomeScreen, FollowsTheBooksOncePerTurnOfTheEventLoop)
{
    HomeView* view = open(new HomeView(model()));
    EXPECT_FALSE(child<FirstSteps>(view, u"firstSteps"_s)->isHidden());
    model().books().setLib(june2025Books(TaxRegime::gstIndia));
    model().screenState().setReportTab(ReportTab::owedToYou); // not the home screen's business
    EXPECT_FALSE(child<FirstSteps>(view, u"firstSteps"_s)->isHidden()); // not yet: on the next turn
    QApplication::processEvents();
    EXPECT_TRUE(child<FirstSteps>(view, u"firstSteps"_s)->isHidden());
    EXPECT_EQ(child<LedgerFigure>(view, u"wentOut"_s)->note(), u"2 expenses"_s);
}

TEST_F(HomeScreen, HeaderButtonsOpenANewExpenseOrDraft)
{
    HomeView* view = open(new HomeView(model()));
    view->findChild<VorraButton*>(u"newExpense"_s)->click();
    ASSERT_EQ(model().books().lib().expenses.size(), 1);
    EXPECT_EQ(model().books().lib().expenses.first().kind, ExpenseKind::regular);
    EXPECT_EQ(model().selection().selectedExpense(), model().books().lib().expenses.first().id);
    EXPECT_EQ(model().screenState().screen(), Screen::expenses);

    view->findChild<VorraButton*>(u"newInvoice"_s)->click();
    ASSERT_EQ(model().books().lib().documents.size(), 1);
    const Document& draft = model().books().lib().documents.first();
    EXPECT_EQ(draft.kind, DocKind::invoice);
    EXPECT_EQ(draft.state, DocState::draft);
    EXPECT_EQ(model().selection().selectedDoc(), draft.id);
    EXPECT_EQ(model().screenState().screen(), Screen::invoices);
}

TEST_F(HomeScreen, FirstStepsForEmptyBooks)
{
    Library lib;
    lib.business.regime = TaxRegime::gstIndia;
    auto titles = [](const QList<FirstSteps::Step>& steps) {
        QList<bool> done;
        for (const FirstSteps::Step& s : steps)
            done.append(s.done);
        return done;
    };
    EXPECT_EQ(titles(FirstSteps::stepsOf(lib)), QList<bool>({ false, false, false, false }));
    lib.business.name = u"Kaveri Studio"_s;
    EXPECT_FALSE(FirstSteps::stepsOf(lib).at(0).done); // the GSTIN is still missing
    lib.business.taxID = Fixtures::businessGSTIN().toLower(); // valid in any case
    EXPECT_TRUE(FirstSteps::stepsOf(lib).at(0).done);
    lib.business.regime = TaxRegime::simple;
    lib.business.taxID = u"nonsense"_s;
    EXPECT_TRUE(FirstSteps::stepsOf(lib).at(0).done); // the name suffices
    EXPECT_EQ(FirstSteps::stepsOf(lib).at(0).subtitle, u"Name, tax ID and bank details for your invoices"_s);
    EXPECT_EQ(FirstSteps::stepsOf(lib).at(2).subtitle, u"Their country and currency go on every invoice"_s);
    lib.business.regime = TaxRegime::gstComposition;
    EXPECT_EQ(FirstSteps::stepsOf(lib).at(2).subtitle, u"Their GSTIN or state decides CGST + SGST or IGST"_s);

    // A client marks step 3 while the card shows; a draft invoice removes the card.
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    // Worded as the welcome sheet and the settings word it.
    EXPECT_EQ(child<VorraButton>(view, u"exploreSample"_s)->text(), u"Explore Sample Books"_s);
    // The business details open the settings window through its menu command.
    auto* settings = new QAction(m_window.get());
    settings->setObjectName(u"settingsAction"_s);
    QSignalSpy opened(settings, &QAction::triggered);
    child<FirstSteps>(view, u"firstSteps"_s)->findChild<QAbstractButton*>(u"step1"_s)->click();
    EXPECT_EQ(opened.count(), 1);
    child<FirstSteps>(view, u"firstSteps"_s)->findChild<QAbstractButton*>(u"step3"_s)->click();
    EXPECT_EQ(model().books().lib().clients.size(), 1);
    EXPECT_EQ(model().screenState().screen(), Screen::clients);
    view->refresh();
    EXPECT_TRUE(child<FirstSteps>(view, u"firstSteps"_s)->steps().at(2).done);
    EXPECT_FALSE(child<FirstSteps>(view, u"firstSteps"_s)->isHidden());
    child<FirstSteps>(view, u"firstSteps"_s)->findChild<QAbstractButton*>(u"step4"_s)->click();
    EXPECT_EQ(model().screenState().screen(), Screen::invoices);
    view->refresh();
    EXPECT_TRUE(child<FirstSteps>(view, u"firstSteps"_s)->isHidden());
}

TEST_F(HomeScreen, ShownAmountsCountToANewFigure)
{
    model().books().setLib(june2025Books(TaxRegime::gstIndia));
    HomeView* view = open(new HomeView(model()));
    LedgerFigure* cameIn = child<LedgerFigure>(view, u"cameIn"_s);
    EXPECT_EQ(cameIn->shownAmount(), u"₹10,000.00"_s); // the first figures read at once
    view->showPreviousMonth();
    EXPECT_EQ(cameIn->amount(), u"₹0.00"_s);
    EXPECT_EQ(cameIn->shownAmount(), u"₹10,000.00"_s); // counting down from June's
    ASSERT_TRUE(QTest::qWaitFor([cameIn] { return cameIn->shownAmount() == u"₹0.00"_s; }, kPatientMs));
}

// On a wide window the cards keep to a readable column in the middle of the screen, the header's
// title and buttons flush with it, so the amounts "Waiting on" lists stay near the names they are
// owed by; a screen narrower than the column is filled as before. The header scrolls with the
// cards, and stays flush with them when the window is too short for the page and shows its bar.
TEST_F(HomeScreen, ContentKeepsToAReadableColumn)
{
    model().books().setLib(june2025Books(TaxRegime::gstIndia));
    HomeView* view = open(new HomeView(model()));
    auto placed = [&](const QString& name) {
        auto* widget = child<QWidget>(view, name);
        return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    };
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const struct {
        int width;
        int height;
    } windows[] = {
        { Theme::minWindow.width() - Theme::railWidth, 1400 }, // tall enough not to scroll
        { 1320 - Theme::railWidth, 1400 }, { 1920 - Theme::railWidth, 1400 },
        { 1920 - Theme::railWidth, 500 }, // scrolls
    };
    for (const auto& [width, height] : windows) {
        m_window->resize(width, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() == width && view->height() == height; }, kPatientMs));
        QApplication::processEvents();
        SCOPED_TRACE(testing::Message() << width << " by " << height);
        ASSERT_EQ(scroll->verticalScrollBar()->isVisible(), height < 1000);
        const int column = std::min(width - 2 * 24, Measure::content);
        const int left = (width - column) / 2;
        EXPECT_EQ(placed(u"monthLedger"_s).left(), left);
        EXPECT_EQ(placed(u"monthLedger"_s).width(), column);
        EXPECT_EQ(placed(u"waitingOn"_s).left(), left);
        EXPECT_EQ(placed(u"waitingOn"_s).width(), column - 16 - 300);
        EXPECT_EQ(placed(u"looseEnds"_s).right(), left + column - 1);
        EXPECT_EQ(placed(u"pageTitle"_s).left(), left);
        EXPECT_EQ(placed(u"newInvoice"_s).right(), left + column - 1);
    }
}

// The two rows of cards under the ledger keep to two columns, however wide the loose ends need
// to be for their longest line: the year strip ends where "Waiting on" ends, and the loose ends
// stand where the latest slips stand, as wide. The header's buttons share their middle line.
TEST_F(HomeScreen, CardsAndButtonsKeepToCommonLines)
{
    Library lib = june2025Books(TaxRegime::gstIndia);
    for (int i = 0; i < 12; ++i)
        addExpense(lib, { 2025, 6, 1 + i }, 98'76'543'21).billable = true;
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    auto placed = [&](const QString& name) {
        auto* widget = child<QWidget>(view, name);
        return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    };
    for (const int width : { Theme::minWindow.width() - Theme::railWidth, 1320 - Theme::railWidth }) {
        m_window->resize(width, 1400);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() == width; }, kPatientMs));
        QApplication::processEvents();
        SCOPED_TRACE(width);
        // The loose ends' longest line ("12 billable expenses to re-bill" and its sum) needs more
        // than the column's least width.
        EXPECT_GT(placed(u"looseEnds"_s).width(), 300);
        EXPECT_EQ(placed(u"looseEnds"_s).left(), placed(u"latestSlips"_s).left());
        EXPECT_EQ(placed(u"looseEnds"_s).right(), placed(u"latestSlips"_s).right());
        EXPECT_EQ(placed(u"yearStrip"_s).left(), placed(u"waitingOn"_s).left());
        EXPECT_EQ(placed(u"yearStrip"_s).right(), placed(u"waitingOn"_s).right());
    }
    // The primary is the taller: the two share their middle line, to the pixel an odd difference allows.
    const QRect expense = placed(u"newExpense"_s);
    const QRect invoice = placed(u"newInvoice"_s);
    EXPECT_LE(std::abs((expense.top() + expense.bottom()) - (invoice.top() + invoice.bottom())), 1);
}

/*
 * Checks the report tabs from their plain arithmetic up to what is painted, read by assistive
 * technology and clicked. A test of a whole tab fills a Library through helpers, hands it to the
 * fixture's model, opens a ReportsView on that model and looks the widgets up by object name. The
 * books and the screen state in the model are what the test and the view share: a test changes
 * them to steer the view, and reads them back to see what a click did. Where the books or the
 * basis change after the view is open, events are processed before the widgets are looked at
 * again. Amounts are in hundredths of the currency, and the expected figures rest on a today of 15
 * June 2025.
 */
#include "Fields/SegmentPicker.h"
#include "ReportsView/AgingStrip.h"
#include "ReportsView/BillableTab.h"
#include "ReportsView/FullHeightList.h"
#include "ReportsView/OwedTab.h"
#include "ReportsView/ProfitLossTab.h"
#include "ReportsView/ProfitLossTable.h"
#include "ReportsView/ReportsView.h"
#include "ReportsView/SpendingTab.h"
#include "Views/EmptyState.h"
#include "Vorra/ModelTester.h"
#include "Vorra/ScreenTesting.h"
#include "support/ChildByName.h"

#include <QAbstractButton>
#include <QAccessible>

using namespace Qt::Literals::StringLiterals;
using namespace ReportsTest;

using ReportTabs = ScreenTest;

TEST_F(ReportTabs, ProfitAndLossOnTheChosenBasis)
{
    // Nothing or a negative amount has no bar, while a positive one is never thinner than 3: 1 of
    // 100000 on a track of 200 would be 0.002 wide. Above that the width is in proportion, so 50
    // of 100 takes 100.
    EXPECT_EQ(ProfitLossTable::barWidth(0, 100, 200), 0);
    EXPECT_EQ(ProfitLossTable::barWidth(-50, 100, 200), 0);
    EXPECT_EQ(ProfitLossTable::barWidth(1, 100000, 200), 3);
    EXPECT_EQ(ProfitLossTable::barWidth(50, 100, 200), 100);
    EXPECT_EQ(ProfitLossTable::barWidth(100, 100, 200), 200);

    Library lib = books();
    // Issued in April and paid in May, so the two bases put the same income in different months.
    // The payment is the taxable 100000 plus 18 % tax, 118000 in all.
    addDoc(lib,
        { .issued = { 2025, 4, 10 }, .lines = { line(100000, 1800) }, .payments = { paid({ 2025, 5, 2 }, 118000) } });
    addExpense(lib, { 2025, 4, 20 }, 40000);
    addDoc(lib, { .issued = { 2025, 8, 10 }, .lines = { line(100000, 0) } }); // after today
    model().books().setLib(lib);
    model().screenState().setReportFY({ 2025, 4 });
    ReportsView* view = open(new ReportsView(model()));
    ProfitLossTab* tab = child<ProfitLossTab>(view, u"profitAndLossTab"_s);
    auto* bars = child<ProfitLossTable>(tab, u"profitAndLoss"_s);
    // The year starts in April and every month has a row, even one without money: row 0 is April,
    // row 1 May and row 4 August.
    ASSERT_EQ(bars->rows().size(), 12);
    // The 18000 of tax is no part of the income.
    EXPECT_EQ(bars->rows().at(0), (MonthRow { { 2025, 4, 1 }, 100000, 40000 }));
    EXPECT_TRUE(tab->note().startsWith(u"Income is the taxable value of invoices issued"_s));
    // The largest figure fills its track; April's spending in proportion.
    const QRectF income = bars->barRect(0, 1);
    // The second argument counts as the table's columns do: 1 is income, 2 is spending. 40000
    // against 100000 gives the ratio of 0.4.
    const QRectF spent = bars->barRect(0, 2);
    EXPECT_NEAR(spent.width() / income.width(), 0.4, 1e-9);
    // Bars in tin at 85 %; a month after today faded to 40 %.
    const Theme::Appearance light = Theme::Appearance::light;
    const QColor panel = Theme::color(Theme::panel, light);
    QColor tin = Theme::color(Theme::tin, light);
    tin.setAlphaF(0.85f);
    // The bar is translucent, so the pixel to expect is the tin laid over the panel, not the tin
    // itself.
    EXPECT_COLOR(pixelAt(bars, income.center().toPoint()), over(tin, panel));
    // Both opacities multiply, 0.85 × 0.4 = 0.34. The bar measured is August's, whose invoice of
    // 100000 makes it wide enough to have a centre to sample.
    tin.setAlphaF(0.85f * 0.4f);
    EXPECT_COLOR(pixelAt(bars, bars->barRect(4, 1).center().toPoint()), over(tin, panel));

    child<SegmentPicker>(tab, u"incomeBasis"_s)->segment(1)->click();
    EXPECT_EQ(model().screenState().reportBasis(), IncomeBasis::cash);
    // Lets the open tab take up the new basis before its rows are read.
    QApplication::processEvents();
    // The income moves from April to May. Of the 118000 received only the taxable share counts:
    // 118000 × 100000 / 118000 = 100000.
    EXPECT_EQ(bars->rows().at(0).income, 0);
    EXPECT_EQ(bars->rows().at(1).income, 100000);
    EXPECT_EQ(tab->note(), u"Income is the taxable share of payments received (TDS included) in each month."_s);

    // Read as a table: its column headers, a row a month and the year's.
    QAccessibleInterface* painted = QAccessible::queryAccessibleInterface(bars);
    // The widget itself is not the table: it has a single accessible child, and that child carries
    // the table interface.
    ASSERT_EQ(painted->childCount(), 1);
    QAccessibleTableInterface* table = painted->child(0)->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(painted->child(0)->role(), QAccessible::Table);
    EXPECT_EQ(table->columnCount(), 4);
    // Twelve months and the year's total. The column headers are not counted as a row, so row 0 is
    // still April and the total is row 12.
    EXPECT_EQ(table->rowCount(), 13);
    QAccessibleTableCellInterface* received = table->cellAt(1, 1)->tableCellInterface();
    EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), u"₹1,000.00"_s);
    // The header of the income column follows the basis, which is cash by now.
    EXPECT_EQ(received->columnHeaderCells().value(0)->text(QAccessible::Name), u"Received"_s);
    EXPECT_EQ(received->rowIndex(), 1);
    // Spending stays in April, as the basis moves income only.
    EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), u"₹400.00"_s);
    EXPECT_EQ(table->cellAt(12, 0)->text(QAccessible::Name), u"Year"_s);
}

TEST(SpendingTab, SharesInWholePercentHalvesAway)
{
    // 1 of 200 is 0.5 % and goes up to 1; 199 of 200 is 99.5 % and goes up to 100; 100 of 300 is
    // 33.3 % and goes down to 33.
    EXPECT_EQ(SpendingTab::percentOf(1, 200), 1);
    EXPECT_EQ(SpendingTab::percentOf(199, 200), 100);
    EXPECT_EQ(SpendingTab::percentOf(50000, 100000), 50);
    EXPECT_EQ(SpendingTab::percentOf(100, 300), 33);
    EXPECT_EQ(SpendingTab::percentOf(5, 1), 500); // a total of 0 or less counts as 1
    // The total is never below 1, so a share can be divided by it even with no rows, or with a
    // single row of -500.
    EXPECT_EQ(SpendingTab::totalOf({}), 1);
    EXPECT_EQ(SpendingTab::totalOf({ CategoryRow { {}, {}, {}, {}, -500, 1 } }), 1);

    // Money too little to reach one percent never prints as nothing; no money prints 0%.
    const struct {
        // The first case, 148500 of 35000000, is about 0.42 %, which whole-percent rounding would
        // turn into 0. Only an amount of exactly 0 may read "0%".
        qint64 amount;
        qint64 total;
        const char16_t* text;
    } shares[] = {
        { 148500, 35000000, u"<1%" },
        { 1, 201, u"<1%" }, // 0.4975 %
        { 1, 200, u"1%" }, // 0.5 % rounds away from zero
        { 0, 35000000, u"0%" },
        { 50000, 100000, u"50%" },
        { 100000, 100000, u"100%" },
    };
    for (const auto& share : shares) {
        // The amounts are streamed so that a failure names its case, the loop being the same line
        // for each.
        EXPECT_EQ(SpendingTab::shareText(share.amount, share.total), QString::fromUtf16(share.text))
            << share.amount << " of " << share.total;
    }
}

// A year with one large category: the small ones read "<1%" beside their money, each share and each
// bar taken from the same year's total.
TEST_F(ReportTabs, SpendingSmallSharesAreNotZero)
{
    Library lib = books();
    // The digit separator sets off the last two digits, so this is ₹3,50,000.00. The three
    // expenses add up to 35218300.
    addExpense(lib, { 2025, 4, 2 }, 350000'00).categoryID = lib.categories.at(0).id;
    addExpense(lib, { 2025, 4, 3 }, 1485'00).categoryID = lib.categories.at(1).id;
    addExpense(lib, { 2025, 4, 4 }, 698'00).categoryID = lib.categories.at(2).id;
    model().screenState().setReportTab(ReportTab::spending);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    const QList<QAbstractButton*> buttons
        = child<SpendingTab>(view, u"spendingTab"_s)->findChildren<QAbstractButton*>(u"category"_s);
    ASSERT_EQ(buttons.size(), 3);
    // 35000000 of 35218300 is 99.38 %, which rounds down to 99.
    EXPECT_TRUE(buttons.at(0)->accessibleName().endsWith(u"₹3,50,000.00, 99%"_s))
        << buttons.at(0)->accessibleName().toStdString();
    // The accessible name spells the small share out in words, where the text form is "<1%".
    EXPECT_TRUE(buttons.at(1)->accessibleName().endsWith(u"₹1,485.00, less than 1%"_s))
        << buttons.at(1)->accessibleName().toStdString();
    EXPECT_TRUE(buttons.at(2)->accessibleName().endsWith(u"₹698.00, less than 1%"_s))
        << buttons.at(2)->accessibleName().toStdString();
}

TEST_F(ReportTabs, SpendingRowsOpenTheirExpenses)
{
    model().screenState().setReportTab(ReportTab::spending);
    model().books().setLib(books());
    ReportsView* view = open(new ReportsView(model()));
    // Books without expenses show the empty state. The view stays open, so the rows further down
    // also prove that it follows a later change of the books.
    EXPECT_NE(child<SpendingTab>(view, u"spendingTab"_s)->findChild<EmptyState*>(), nullptr);

    Library lib = books();
    addExpense(lib, { 2025, 4, 2 }, 50000).categoryID = lib.categories.at(0).id;
    addExpense(lib, { 2025, 4, 3 }, 30000).categoryID = lib.categories.at(1).id;
    // No category is set here, which is what yields the "Uncategorised" row.
    addExpense(lib, { 2025, 4, 4 }, 20000);
    model().books().setLib(lib);
    QApplication::processEvents();
    const QList<CategoryRow>& rows = child<SpendingTab>(view, u"spendingTab"_s)->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2).name, u"Uncategorised"_s);
    const QList<QAbstractButton*> buttons
        = child<SpendingTab>(view, u"spendingTab"_s)->findChildren<QAbstractButton*>(u"category"_s);
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons.at(0)->accessibleName().endsWith(u"1 slip, ₹500.00, 50%"_s));
    // Sets a filter that the click has to clear. Without this step the check for
    // ExpenseFilter::all could pass though the click left the filter alone.
    model().screenState().setExpenseFilter(ExpenseFilter::noReceipt);
    buttons.at(2)->click();
    // The row hands its name over as the search text, and that works for expenses without a
    // category too.
    EXPECT_EQ(model().screenState().expenseSearch(), u"Uncategorised"_s);
    EXPECT_EQ(model().screenState().expenseFilter(), ExpenseFilter::all);
    EXPECT_EQ(model().screenState().screen(), Screen::expenses);
}

TEST_F(ReportTabs, OwedToYouOldestDueFirstWithReminders)
{
    // Even an amount of 0 keeps a fraction of 0.02, and the scale is at least 1 so that it can be
    // divided by. Whether a bar is painted for an empty column is therefore decided elsewhere.
    EXPECT_EQ(AgingStrip::fraction(0, 1), 0.02);
    EXPECT_EQ(AgingStrip::fraction(50, 100), 0.5);
    EXPECT_EQ(AgingStrip::scaleOf({ AgingRow { u"Not yet due"_s, 0, 0 } }), 1);

    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s).id;
    // Returns a reference to the added document, so that a caller can still change it, as is done
    // for D.
    auto owed = [&](const QString& number, const Day& due) -> Document& {
        return addDoc(lib,
            { .issued = due.addingDays(-20),
                .due = due,
                .lines = { line(100000, 0) },
                .clientID = acme,
                .number = number });
    };
    owed(u"B"_s, { 2025, 6, 30 });
    owed(u"A"_s, { 2025, 5, 1 });
    owed(u"C"_s, { 2025, 6, 30 }); // same day as B: after it
    owed(u"D"_s, { 2025, 7, 1 }).billTo.reset(); // no buyer copy: no name
    // Paid in full, and the draft below was never issued. Both are due before A and would head the
    // list if they were let in.
    addDoc(lib, { .due = { 2025, 1, 1 }, .lines = { line(1000, 0) }, .payments = { paid({ 2025, 1, 1 }, 1000) } });
    addDoc(lib, { .state = DocState::draft, .due = { 2025, 1, 1 }, .lines = { line(1000, 0) } });

    // Today is passed in: on 15 June, A of 1 May is overdue, while B of 30 June is merely sent.
    const QList<OpenInvoiceModel::Row> rows = OpenInvoiceModel::rowsOf(lib, { 2025, 6, 15 });
    QStringList numbers;
    for (const OpenInvoiceModel::Row& r : rows)
        numbers.append(r.number);
    EXPECT_EQ(numbers, QStringList({ u"A"_s, u"B"_s, u"C"_s, u"D"_s }));
    EXPECT_EQ(rows.at(0).status, DocStatus::overdue);
    EXPECT_EQ(rows.at(1).status, DocStatus::sent);
    // D still has acme as its client, yet its row does not fall back on the client's name.
    EXPECT_EQ(rows.at(3).name, QString());

    model().screenState().setReportTab(ReportTab::owedToYou);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    auto* tab = child<OwedTab>(view, u"owedTab"_s);
    auto* list = child<FullHeightList>(tab, u"openInvoices"_s);
    auto* invoices = qobject_cast<OpenInvoiceModel*>(list->model());
    ASSERT_NE(invoices, nullptr);
    checkModel(invoices);
    // isHidden() asks whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(child<EmptyState>(tab, u"owedEmpty"_s)->isHidden());
    EXPECT_EQ(invoices->index(0).data(OpenInvoiceModel::DetailRole).toString(), u"A · due 1 May 2025"_s);
    // B, C and D are not yet due on 15 June.
    EXPECT_EQ(child<AgingStrip>(tab, u"agingStrip"_s)->rows().at(0).count, 3);
    EXPECT_EQ(child<AgingStrip>(tab, u"agingStrip"_s)->rows().at(2).count, 1); // 45 days late

    // "Remind…" on the second row opens its reminder; the screen stays.
    const QRectF button = OpenInvoiceDelegate::buttonRect(list->visualRect(invoices->index(1)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center().toPoint());
    // The rows were worked out from the same library that was given to the model, so their ids
    // match those in the view.
    EXPECT_EQ(model().screenState().sheet(), Sheet::reminder(rows.at(1).id));
    EXPECT_EQ(model().screenState().screen(), Screen::vorra);
    // Elsewhere on a row: nothing.
    model().screenState().setSheet(std::nullopt);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(model().screenState().sheet(), std::nullopt);
    // Each row's button, pressed from assistive technology, does the same.
    QAccessibleInterface* third = QAccessible::queryAccessibleInterface(list)->child(2);
    ASSERT_EQ(third->childCount(), 1);
    EXPECT_EQ(third->child(0)->text(QAccessible::Name), u"Remind…"_s);
    third->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(model().screenState().sheet(), Sheet::reminder(rows.at(2).id));
    model().screenState().setSheet(std::nullopt);

    // Books without invoices: the list gives way to the empty state.
    model().books().setLib(books());
    QApplication::processEvents();
    EXPECT_FALSE(child<EmptyState>(tab, u"owedEmpty"_s)->isHidden());
    EXPECT_TRUE(list->isHidden());
}

// A column that holds no invoice paints no bar, not even the sliver a small amount keeps: a dot in
// brick under ₹0.00 would read as something late.
TEST_F(ReportTabs, EmptyAgeingColumnsPaintNoBar)
{
    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s).id;
    // The only invoice is due on 1 May, so just one of the five columns holds anything.
    addDoc(lib, { .issued = { 2025, 4, 1 }, .due = { 2025, 5, 1 }, .lines = { line(100000, 0) }, .clientID = acme });
    model().screenState().setReportTab(ReportTab::owedToYou);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    auto* strip = child<AgingStrip>(view, u"agingStrip"_s);
    ASSERT_EQ(strip->rows().size(), 5);
    ASSERT_EQ(strip->rows().at(2).count, 1); // 45 days late
    const QRectF filled = strip->barRect(2);
    ASSERT_FALSE(filled.isEmpty());

    const Theme::Appearance light = Theme::Appearance::light;
    const QColor panel = Theme::color(Theme::panel, light);
    EXPECT_COLOR(pixelAt(strip, filled.center().toPoint()), Theme::color(Theme::brick, light));
    // Where each empty column's sliver would start: the same height, as far into its own column.
    const qreal pitch = (strip->width() + 14) / 5.0;
    for (int column : { 0, 1, 3, 4 }) {
        EXPECT_TRUE(strip->barRect(column).isEmpty()) << column;
        // Moves the filled bar's top left corner by whole pitches, column 0 being two to the left,
        // then a little inwards so that the sample would fall inside a sliver and not on its edge.
        const QPoint sliver((filled.topLeft() + QPointF((column - 2) * pitch + 1.5, 2.5)).toPoint());
        EXPECT_COLOR(pixelAt(strip, sliver), panel) << "column " << column;
    }
}

TEST_F(ReportTabs, BillableCardsByClientName)
{
    Library lib = books();
    const QUuid acme = addClient(lib, u"acme"_s).id;
    const QUuid zeta = addClient(lib, u"Zeta Works"_s).id;
    auto billable = [&](const Day& day, qint64 amount, std::optional<QUuid> client) -> Expense& {
        // A tenth of the amount is tax. The totals below leave it out, so 11000 counts as 9900.
        Expense& e = addExpense(lib, day, amount, amount / 10);
        e.billable = true;
        e.clientID = client;
        return e;
    };
    billable({ 2025, 6, 2 }, 11000, acme);
    billable({ 2025, 6, 1 }, 22000, acme); // older: first in its card
    Expense& dollars = billable({ 2025, 6, 3 }, 1000, zeta);
    dollars.currency = u"USD"_s;
    // The rate is in millionths: 80 rupees to the dollar.
    dollars.rateMicros = 80'000'000;
    billable({ 2025, 6, 3 }, 5000, std::nullopt); // no client: in no card
    billable({ 2025, 6, 3 }, 5000, QUuid::createUuid()); // a client no longer there: a card without a name
    // Already on an invoice, so it must not come back as unbilled: Zeta's total below is that of
    // the dollar expense alone.
    billable({ 2025, 6, 3 }, 7000, zeta).rebilledInvoiceID = QUuid::createUuid();

    const QList<BillableModel::Card> cards = BillableModel::cardsOf(lib, Reports(lib, { 2025, 6, 15 }).unbilled());
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards.at(0).name, QString());
    // The names are compared by case, which puts "Zeta Works" before "acme"; the empty name
    // precedes both.
    EXPECT_EQ(cards.at(1).name, u"Zeta Works"_s); // capitals first
    EXPECT_EQ(cards.at(2).name, u"acme"_s);
    // Added second but dated a day earlier, so it leads the card.
    EXPECT_EQ(cards.at(2).expenses.first().amount, 22000);
    EXPECT_EQ(cards.at(2).total, 9900 + 19800);
    EXPECT_EQ(cards.at(1).total, 900 * 80); // cost converted at the expense's own rate

    model().screenState().setReportTab(ReportTab::billable);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    BillableTab* tab = child<BillableTab>(view, u"billableTab"_s);
    auto* list = child<FullHeightList>(tab, u"billableCards"_s);
    auto* cardsShown = qobject_cast<BillableModel*>(list->model());
    ASSERT_NE(cardsShown, nullptr);
    checkModel(cardsShown);
    // Each card is a header row followed by its expenses, one, one and two of them. Rows 0, 2 and
    // 4 are headers; rows 1, 3, 5 and 6 are expenses.
    EXPECT_EQ(cardsShown->rowCount(), 3 + 4);
    EXPECT_EQ(cardsShown->index(5).data(BillableModel::AmountRole).toString(), u"₹198.00"_s);
    // An expense row keeps its own currency, 1000 less 100 of tax in dollars; only the card's
    // total is converted.
    EXPECT_EQ(cardsShown->index(3).data(BillableModel::AmountRole).toString(), u"$9.00"_s);

    // "Add to Invoice" of acme's card: both expenses on a new draft for acme.
    const QModelIndex header = cardsShown->index(4);
    ASSERT_EQ(header.data(BillableModel::KindRole).toInt(), int(BillableModel::Kind::header));
    const QRectF button = BillableDelegate::buttonRect(list->visualRect(header));
    QAccessibleInterface* cardsRead = QAccessible::queryAccessibleInterface(list);
    EXPECT_EQ(cardsRead->child(4)->child(0)->text(QAccessible::Name), u"Add to Invoice"_s);
    // An expense row has no button, so it has no accessible child either.
    EXPECT_EQ(cardsRead->child(5)->childCount(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center().toPoint());
    ASSERT_TRUE(model().selection().selectedDoc());
    // The draft is looked up in the model's books, as the local library does not receive what the
    // click adds.
    const std::optional<Document> draft = model().books().lib().document(model().selection().selectedDoc());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->clientID, acme);
    EXPECT_EQ(draft->lines.size(), 2);
    EXPECT_EQ(model().screenState().screen(), Screen::invoices);

    // Only expenses without a client waiting: nothing to show but the way they come here.
    Library lone = books();
    // Billable but without a client, so it belongs to no card and the list stays empty.
    addExpense(lone, { 2025, 6, 3 }, 5000).billable = true;
    model().books().setLib(lone);
    QApplication::processEvents();
    EXPECT_FALSE(child<EmptyState>(tab, u"billableEmpty"_s)->isHidden());
    EXPECT_TRUE(list->isHidden());
}

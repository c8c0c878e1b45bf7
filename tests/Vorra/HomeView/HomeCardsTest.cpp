/*
 * Checks the cards of the home screen with small books built inside each test. Static functions
 * such as rowsOf, entriesOf, scaleOf and countsOf are tested on their own, without a widget; other
 * checks hand the books to the model, open a HomeView and read or click the card found by its
 * object name. The books go to the model before the view is made, or are followed by
 * processEvents, because an open view catches up on the next turn of the event loop. Clicks are
 * judged by the state they leave in the model: screen, sheet, filters and selection. Amounts are
 * whole numbers of the smallest unit, so 100000 reads ₹1,000.00.
 */
#include "HomeView/HomeView.h"
#include "HomeView/LatestSlips.h"
#include "HomeView/LooseEnds.h"
#include "HomeView/WaitingOnCard.h"
#include "HomeView/YearStrip.h"
#include "Pieces/ClickArea.h"
#include "Pieces/VorraButton.h"
#include "Reports/Reports.h"
#include "Vorra/ScreenTesting.h"
#include "support/ChildByName.h"

using namespace Qt::Literals::StringLiterals;
using namespace ReportsTest;

using HomeCards = ScreenTest;

namespace {

// Adds an invoice issued 30 days before its due day, with one untaxed line, so the balance owed
// equals the price. The default price gives ₹1,000.00 each, which keeps totals easy to count. The
// document is returned by reference so that a test can change it afterwards; do so before adding
// the next one, as a growing list may move its elements.
Document& invoiceDue(
    Library& lib, const QString& number, const Day& due, std::optional<QUuid> client, qint64 price = 100000)
{
    return addDoc(lib,
        { .issued = due.addingDays(-30),
            .due = due,
            .lines = { line(price, 0) },
            .clientID = client,
            .number = number });
}

// Keeps the order of the rows, so one comparison of the result checks the sorting, the cut-off and
// the wording together.
QStringList detailsOf(const QList<WaitingOnCard::Row>& rows)
{
    QStringList details;
    for (const WaitingOnCard::Row& row : rows)
        details.append(row.detail);
    return details;
}

} // namespace

TEST_F(HomeCards, WaitingOnLateFirstThenByDueDateAtMostSix)
{
    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s).id;
    // The invoices go in out of order on purpose: a list left in the order of entry would fail.
    // Only the two that share 20 June rely on that order.
    invoiceDue(lib, u"A-today"_s, { 2025, 6, 15 }, acme);
    invoiceDue(lib, u"A-late1"_s, { 2025, 6, 14 }, acme);
    invoiceDue(lib, u"A-soon"_s, { 2025, 6, 20 }, acme);
    // From 6 May to 15 June is 25 + 15 = 40 days, the number the row must show.
    invoiceDue(lib, u"A-late40"_s, { 2025, 5, 6 }, acme);
    invoiceDue(lib, u"B-soon"_s, { 2025, 6, 20 }, acme); // same day as A-soon: after it
    invoiceDue(lib, u"A-later"_s, { 2025, 8, 1 }, acme);
    invoiceDue(lib, u"A-last"_s, { 2025, 9, 1 }, acme); // the seventh: not listed
    // Never listed: paid, draft, void, an estimate, a credit note.
    addDoc(lib,
        { .due = { 2025, 1, 1 },
            .lines = { line(1000, 0) },
            .number = u"X-paid"_s,
            .payments = { paid({ 2025, 1, 2 }, 1000) } });
    addDoc(lib, { .state = DocState::draft, .due = { 2025, 1, 1 }, .lines = { line(1000, 0) } });
    addDoc(lib, { .state = DocState::void_, .due = { 2025, 1, 1 }, .lines = { line(1000, 0) } });
    addDoc(lib, { .kind = DocKind::estimate, .due = { 2025, 1, 1 }, .lines = { line(1000, 0) } });

    // The day is passed in, so lateness is counted from 15 June 2025 whatever the clock says.
    const QList<WaitingOnCard::Row> rows = WaitingOnCard::rowsOf(lib, { 2025, 6, 15 });
    EXPECT_EQ(detailsOf(rows),
        QStringList({ u"A-late40 · 40 days late"_s, u"A-late1 · 1 days late"_s, u"A-today · due 15 Jun"_s,
            u"A-soon · due 20 Jun"_s, u"B-soon · due 20 Jun"_s, u"A-later · due 1 Aug"_s }));
    // Late starts on the day after the due day: the invoice due on 15 June itself, at index 2,
    // still reads as due and not late.
    EXPECT_TRUE(rows.at(0).late);
    EXPECT_FALSE(rows.at(2).late);
    EXPECT_EQ(rows.at(0).balance, u"₹1,000.00"_s);

    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    WaitingOnCard* card = child<WaitingOnCard>(view, u"waitingOn"_s);
    // The total counts every invoice owed, the seventh too.
    EXPECT_EQ(card->total(), u"₹7,000.00"_s);
    // One click area per listed row, so the cut at six holds on the card as well as in rowsOf.
    EXPECT_EQ(card->findChildren<ClickArea*>().size(), 6);

    // "Remind" opens the sheet over the home screen; the rest of the row opens the invoice.
    model().screenState().setDocFilter(DocFilter::drafts);
    // The second button belongs to the second row, the invoice one day late, so the sheet must
    // carry that row's id and not simply the first.
    card->findChildren<VorraButton*>(u"remind"_s).at(1)->click();
    EXPECT_EQ(model().screenState().sheet(), Sheet::reminder(rows.at(1).id));
    EXPECT_EQ(model().screenState().screen(), Screen::vorra);
    ClickArea* first = card->findChildren<ClickArea*>().at(0);
    // Press near the left edge at half height, well away from the "Remind" button, so the click
    // lands on the row itself.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, first->height() / 2));
    EXPECT_EQ(model().screenState().docKind(), DocKind::invoice);
    EXPECT_EQ(model().screenState().docFilter(), DocFilter::all);
    EXPECT_EQ(model().selection().selectedDoc(), rows.at(0).id);
    EXPECT_EQ(model().screenState().screen(), Screen::invoices);
}

TEST_F(HomeCards, WaitingOnNamesAndCurrencies)
{
    // The name comes from the invoice's own billTo when it has one, then from the client in the
    // books, and is a dash when neither is found. The due days run from 1 to 4 July, so the row
    // indexes follow the order in which the invoices are added.
    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s).id;
    const QUuid gone = addClient(lib, u"Gone Ltd"_s).id;
    invoiceDue(lib, u"1"_s, { 2025, 7, 1 }, gone); // issued to Gone Ltd, since deleted
    // The client added last is the one removed. The invoice keeps the id of a client that no
    // longer exists, and its name must come from billTo.
    lib.clients.removeLast();
    Document& unsnapped = invoiceDue(lib, u"2"_s, { 2025, 7, 2 }, acme);
    unsnapped.billTo.reset();
    // A fresh id matches no client, and with billTo cleared as well there is nothing left to take
    // a name from.
    Document& orphan = invoiceDue(lib, u"3"_s, { 2025, 7, 3 }, QUuid::createUuid());
    orphan.billTo.reset();
    Document& dollars = invoiceDue(lib, u"4"_s, { 2025, 7, 4 }, acme, 12345);
    dollars.currency = u"USD"_s;
    // The rate is in millionths: 85'000'000 is 85 rupees to the dollar.
    dollars.rateMicros = 85'000'000;

    const QList<WaitingOnCard::Row> rows = WaitingOnCard::rowsOf(lib, { 2025, 6, 15 });
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).client, u"Gone Ltd"_s);
    EXPECT_EQ(rows.at(1).client, u"Acme"_s);
    EXPECT_EQ(rows.at(2).client, u"\u2014"_s);
    EXPECT_EQ(rows.at(3).balance, u"$123.45"_s); // its own currency
    // Three invoices of 100000 make 300000, and 12345 cents at 85 make 1049325 paise. The row
    // keeps the dollars; only the total is converted.
    EXPECT_EQ(Reports(lib, { 2025, 6, 15 }).outstanding(), 300000 + 1049325); // converted in the total

    // Nobody owes anything: the sentence and a zero total.
    model().books().setLib(books());
    HomeView view(model());
    EXPECT_EQ(child<WaitingOnCard>(&view, u"waitingOn"_s)->total(), u"₹0.00"_s);
    EXPECT_TRUE(child<WaitingOnCard>(&view, u"waitingOn"_s)->rows().isEmpty());
}

TEST_F(HomeCards, LatestSlipsNewestFirst)
{
    Library lib = books();
    const QDateTime morning(QDate(2025, 6, 10), QTime(9, 0), Qt::UTC);
    // The time of creation is given in minutes after one fixed morning, so that slips of the same
    // day can be ordered, or made equal, at will.
    auto add = [&](const QString& vendor, const Day& day, int minutes) -> Expense& {
        Expense& e = addExpense(lib, day, 50000);
        e.vendor = vendor;
        e.createdAt = morning.addSecs(minutes * 60);
        return e;
    };
    // Has the latest creation time of all but the oldest date, and must not be listed: the date
    // decides first, and the creation time only parts slips of one day.
    add(u"Old"_s, { 2025, 5, 1 }, 300); // entered last, dated last month
    add(u"Early"_s, { 2025, 6, 12 }, 10);
    add(u"Late"_s, { 2025, 6, 12 }, 20); // same day, made later: first of the two
    add(u"Twin"_s, { 2025, 6, 12 }, 20); // equal to Late on both: after it
    add(u"Future"_s, { 2025, 7, 1 }, 0);
    // Fifth by date, so it falls just outside the four entries the card takes.
    add(u""_s, { 2025, 6, 1 }, 0).currency = u"USD"_s;

    QStringList vendors;
    const QList<LatestSlips::Entry> entries = LatestSlips::entriesOf(lib);
    for (const LatestSlips::Entry& e : entries)
        vendors.append(e.vendor);
    EXPECT_EQ(vendors, QStringList({ u"Future"_s, u"Late"_s, u"Twin"_s, u"Early"_s }));
    // No category: the tray on the neutral colour.
    EXPECT_EQ(entries.at(0).symbol, u"tray"_s);
    EXPECT_EQ(entries.at(0).colorHex, u"7D7466"_s);
    EXPECT_EQ(entries.at(0).date, u"1 Jul"_s);

    Library few = books();
    Expense& untitled = addExpense(few, { 2025, 6, 1 }, 1234);
    untitled.vendor.clear();
    untitled.currency = u"USD"_s;
    untitled.categoryID = few.categories.first().id;
    // The entry is copied, since the list it comes from is a temporary that ends with this
    // statement.
    const LatestSlips::Entry only = LatestSlips::entriesOf(few).first();
    EXPECT_EQ(only.vendor, u"Untitled"_s);
    EXPECT_EQ(only.amount, u"$12.34"_s);
    EXPECT_EQ(only.symbol, few.categories.first().symbol);

    // A click opens the expense; "All" opens the screen as it was.
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    QList<QWidget*> slips = child<LatestSlips>(view, u"latestSlips"_s)->findChildren<QWidget*>(u"slip"_s);
    ASSERT_EQ(slips.size(), 4);
    // The second slip is clicked, so that a card opening its first entry whatever was clicked
    // would fail.
    QTest::mouseClick(slips.at(1), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(model().selection().selectedExpense(), entries.at(1).id);
    EXPECT_EQ(model().screenState().screen(), Screen::expenses);
    model().screenState().setScreen(Screen::vorra);
    child<LatestSlips>(view, u"latestSlips"_s)->findChild<VorraButton*>(u"allExpenses"_s)->click();
    EXPECT_EQ(model().screenState().screen(), Screen::expenses);
    // "All" changes only the screen: the expense selected by the earlier click stays selected.
    EXPECT_EQ(model().selection().selectedExpense(), entries.at(1).id);
}

TEST_F(HomeCards, YearStripBarsAndClicks)
{
    // The bar is the value's share of the scale times 96 pixels: 250 of 500 gives 48. Anything
    // that would come out below 2, a zero or negative value included, is drawn 2 high, so each
    // month keeps a visible bar.
    EXPECT_EQ(YearStrip::barHeight(500, 500), 96);
    EXPECT_EQ(YearStrip::barHeight(250, 500), 48);
    EXPECT_EQ(YearStrip::barHeight(1, 500), 2);
    EXPECT_EQ(YearStrip::barHeight(0, 1), 2);
    EXPECT_EQ(YearStrip::barHeight(-300, 500), 2);
    // The scale is the largest single figure of any month, taken from both columns, but at least
    // 1. Months without a positive figure thus never lead to a division by zero.
    EXPECT_EQ(YearStrip::scaleOf({ { { 2025, 4, 1 }, -5, 0 } }), 1);
    EXPECT_EQ(YearStrip::scaleOf({ { { 2025, 4, 1 }, 70, 20 }, { { 2025, 5, 1 }, 10, 90 } }), 90);

    Library lib = books();
    addDoc(lib, { .issued = { 2025, 5, 10 }, .lines = { line(200000, 0) } });
    addDoc(lib, { .issued = { 2026, 2, 10 }, .lines = { line(50000, 0) } }); // future, still in the profit
    addExpense(lib, { 2025, 4, 10 }, 30000);
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    YearStrip* strip = child<YearStrip>(view, u"yearStrip"_s);
    EXPECT_EQ(strip->title(), u"Year 2025-26"_s);
    // 200000 and 50000 billed less 30000 spent leaves 220000. The sum covers the whole financial
    // year, so the February invoice counts although the month is still ahead.
    EXPECT_EQ(strip->profitText(), u"Profit so far this year: ₹2,200.00"_s);
    EXPECT_EQ(child<QWidget>(strip, u"month1"_s)->accessibleName(), u"May: billed ₹2,000.00, spent ₹0.00"_s);

    // A month still to come changes nothing; a month begun is shown.
    QTest::mouseClick(child<QWidget>(strip, u"month6"_s), Qt::LeftButton, {}, QPoint(5, 5)); // October 2025
    EXPECT_EQ(view->month(), Day(2025, 6, 1));
    QTest::mouseClick(child<QWidget>(strip, u"month0"_s), Qt::LeftButton, {}, QPoint(5, 5)); // April 2025
    EXPECT_EQ(view->month(), Day(2025, 4, 1));
    // Moving the home screen across the year's start moves the strip to the other year.
    view->showPreviousMonth();
    EXPECT_EQ(strip->title(), u"Year 2024-25"_s);
}

TEST_F(HomeCards, LooseEndsCounts)
{
    Library lib = books();
    // Puts the current books in the model on each call, because the open bank lines are counted by
    // the model while the other counts come from Reports over lib. Without setLib the two would be
    // counted from different books.
    auto counts = [&] {
        model().books().setLib(lib);
        return LooseEnds::countsOf(Reports(lib, { 2025, 6, 15 }), model().openBankCount());
    };
    EXPECT_TRUE(counts().tidy());

    Expense& zero = addExpense(lib, { 2025, 6, 1 }, 0); // a slip without an amount, no receipt: only that
    zero.vendor = u"Zero"_s;
    Expense trip(Day(2025, 6, 2));
    trip.kind = ExpenseKind::mileage;
    lib.expenses.append(trip); // a trip without an amount: a slip without an amount, never a receipt
    addExpense(lib, { 2025, 6, 3 }, 5000); // no receipt
    addExpense(lib, { 2025, 6, 3 }, -5000); // a refund: neither
    // 11800 includes 1800 of tax, and the amount to re-bill is the cost without it: 10000.
    Expense& billable = addExpense(lib, { 2025, 6, 4 }, 11800, 1800);
    billable.billable = true; // no client, not re-billed: counts, its cost too
    // An empty attachment is enough to count as a receipt, which keeps this expense out of
    // withoutReceipt.
    billable.attachments.append(Attachment {});
    Expense& rebilled = addExpense(lib, { 2025, 6, 4 }, 9999);
    rebilled.billable = true;
    // Any invoice id here marks the expense as re-billed and takes it out of unbilled, even though
    // no such invoice is in the books.
    rebilled.rebilledInvoiceID = QUuid::createUuid();
    rebilled.attachments.append(Attachment {});
    // Three drafts of different kinds, of which only the invoice is counted.
    addDoc(lib, { .state = DocState::draft, .lines = { line(100, 0) } });
    addDoc(lib, { .kind = DocKind::estimate, .state = DocState::draft, .lines = { line(100, 0) } });
    addDoc(lib, { .kind = DocKind::creditNote, .state = DocState::draft, .lines = { line(100, 0) } });
    // A bank line is open while it has no expense and is not ignored, so only the first of the
    // three counts.
    BankTransaction open, matched, ignored;
    matched.expenseID = QUuid::createUuid();
    ignored.ignored = true;
    lib.transactions.append(open);
    lib.transactions.append(matched);
    lib.transactions.append(ignored);
    // Counted from 15 June, the dates are seven days ahead, eight days ahead, long past, and
    // tomorrow but paused. The first and third are due.
    const struct {
        Day next;
        bool paused;
    } recurring[] = { { { 2025, 6, 22 }, false }, { { 2025, 6, 23 }, false }, { { 2025, 1, 1 }, false },
        { { 2025, 6, 16 }, true } };
    for (const auto& r : recurring) {
        RecurringExpense entry;
        entry.nextDate = r.next;
        entry.paused = r.paused;
        lib.recurring.append(entry);
    }

    const LooseEnds::Counts c = counts();
    EXPECT_EQ(c.unbilled, 1);
    EXPECT_EQ(c.unbilledTotal, 10000);
    EXPECT_EQ(c.openBankLines, 1);
    // The zero slip and the trip. Neither also counts as lacking a receipt, so one slip is not
    // reported twice.
    EXPECT_EQ(c.withoutAmount, 2);
    EXPECT_EQ(c.withoutReceipt, 1);
    EXPECT_EQ(c.draftInvoices, 1);
    EXPECT_EQ(c.recurringDue, 2); // seven days ahead and one long past; not eight days, not paused
}

TEST_F(HomeCards, LooseEndsLeadToWhereTheyAreSettled)
{
    Library lib = books();
    // No attachment is added, so this expense shows up in two rows: as one to re-bill, at ₹100.00
    // without its tax, and as one of the two without a receipt.
    Expense& billable = addExpense(lib, { 2025, 6, 4 }, 11800, 1800);
    billable.billable = true;
    addExpense(lib, { 2025, 6, 1 }, 0);
    addExpense(lib, { 2025, 6, 3 }, 5000);
    addDoc(lib, { .state = DocState::draft, .lines = { line(100, 0) } });
    lib.transactions.append(BankTransaction {});
    RecurringExpense due;
    due.nextDate = { 2025, 6, 20 };
    lib.recurring.append(due);
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    LooseEnds* card = child<LooseEnds>(view, u"looseEnds"_s);

    auto row = [&](const char* name) { return card->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    EXPECT_EQ(row("unbilled")->text(), u"1 billable expense to re-bill"_s);
    EXPECT_EQ(row("unbilled")->accessibleName(), u"1 billable expense to re-bill, ₹100.00"_s);
    EXPECT_EQ(row("openBankLines")->text(), u"1 bank line to match"_s);
    EXPECT_EQ(row("withoutAmount")->text(), u"1 slip without an amount"_s);
    EXPECT_EQ(row("withoutReceipt")->text(), u"2 expenses without a receipt"_s);
    EXPECT_EQ(row("draftInvoices")->text(), u"1 draft invoice"_s);
    EXPECT_EQ(row("recurringDue")->text(), u"1 recurring due this week"_s);

    // Both filters start on values that no row leads to, so a row that merely switches the screen
    // fails its check.
    model().screenState().setBankFilter(BankFilter::matched);
    model().screenState().setExpenseFilter(ExpenseFilter::billable);
    // For each row: the screen it must open and a test that the tab or filter there is the right
    // one. The test is a function because it has to read the state after the click.
    const struct {
        const char* row;
        Screen screen;
        std::function<bool()> set;
    } clicks[] = {
        { "unbilled", Screen::reports, [&] { return model().screenState().reportTab() == ReportTab::billable; } },
        { "openBankLines", Screen::bank, [&] { return model().screenState().bankFilter() == BankFilter::toMatch; } },
        { "withoutAmount", Screen::expenses,
            [&] { return model().screenState().expenseFilter() == ExpenseFilter::all; } },
        { "withoutReceipt", Screen::expenses,
            [&] { return model().screenState().expenseFilter() == ExpenseFilter::noReceipt; } },
        { "draftInvoices", Screen::invoices,
            [&] {
                return model().screenState().docKind() == DocKind::invoice
                    && model().screenState().docFilter() == DocFilter::drafts;
            } },
    };
    for (const auto& c : clicks) {
        model().screenState().setScreen(Screen::vorra);
        // Starting from estimates makes the draft row prove that it sets the kind of document as
        // well as the filter.
        model().screenState().setDocKind(DocKind::estimate);
        row(c.row)->click();
        EXPECT_EQ(model().screenState().screen(), c.screen) << c.row;
        EXPECT_TRUE(c.set()) << c.row;
    }
    model().screenState().setScreen(Screen::vorra);
    row("recurringDue")->click();
    // Unlike the other rows, this one opens a sheet and leaves the home screen in place beneath
    // it.
    EXPECT_EQ(model().screenState().sheet(), Sheet::recurring());
    EXPECT_EQ(model().screenState().screen(), Screen::vorra);
}

// Under regular GST, the year's invoices and credit notes to a buyer whose GSTIN the return cannot
// take are named by their buyer, and lead to the year's tax report, which names each.
TEST_F(HomeCards, LooseEndsNameABuyerWhoseGSTINIsNotValid)
{
    Library lib = books();
    // A full 15 characters, but the last one does not fit the rest, so length alone is not enough
    // to pass.
    const QUuid meera = addClient(lib, u"Meera Textiles"_s, u"27AAPFU0939F1ZX"_s).id;
    // One character short, at 14.
    const QUuid saffron = addClient(lib, u"Saffron Labs"_s, u"29AACCS9012E1Z"_s).id;
    // Holds an invisible joiner before the last character. It still counts as valid, so this
    // buyer's invoice must not appear in any of the figures below.
    const QUuid nandi = addClient(lib, u"Nandi Foods"_s, u"27AAPFU0939F1Z\u200DV"_s).id;
    addDoc(lib, { .issued = { 2025, 4, 10 }, .lines = { line(1000, 1800) }, .clientID = meera, .number = u"INV-1"_s });
    // Dated 10 March 2025, in the financial year before, so it is left out although the buyer's
    // GSTIN is not valid.
    addDoc(lib, { .issued = { 2025, 3, 10 }, .lines = { line(1000, 1800) }, .clientID = meera, .number = u"INV-0"_s });
    addDoc(lib, { .issued = { 2025, 5, 1 }, .lines = { line(1000, 1800) }, .clientID = nandi, .number = u"INV-2"_s });
    model().books().setLib(lib);
    HomeView* view = open(new HomeView(model()));
    LooseEnds* card = child<LooseEnds>(view, u"looseEnds"_s);
    // Looks the row up afresh each time, since a refresh may add or remove it.
    auto row = [&] { return card->findChild<QAbstractButton*>(u"invalidGSTINs"_s); };
    ASSERT_TRUE(row());
    EXPECT_EQ(row()->accessibleName(), u"GSTIN not valid: Meera Textiles, INV-1"_s);

    addDoc(lib, { .kind = DocKind::creditNote, .issued = { 2025, 5, 2 }, .clientID = meera, .number = u"CN-1"_s });
    addDoc(lib, { .issued = { 2025, 5, 3 }, .lines = { line(1000, 1800) }, .clientID = saffron, .number = u"INV-3"_s });
    model().books().setLib(lib);
    QApplication::processEvents();
    ASSERT_TRUE(row());
    // The three documents are INV-1, CN-1 and INV-3, from two buyers: the first is named and the
    // other only counted. With a single document its number is shown instead.
    EXPECT_EQ(row()->accessibleName(), u"GSTIN not valid: Meera Textiles and 1 other, 3 documents"_s);

    // Leaves the reports on another year, so the click must itself bring them to the year whose
    // documents the row counts.
    model().screenState().setReportFY({ 2023, 4 });
    row()->click();
    EXPECT_EQ(model().screenState().screen(), Screen::reports);
    EXPECT_EQ(model().screenState().reportTab(), ReportTab::tax);
    EXPECT_EQ(model().screenState().reportFY(), (FinancialYear { 2025, 4 }));

    // Not a return of this kind: nothing to say.
    model().screenState().setScreen(Screen::vorra);
    lib.business.regime = TaxRegime::gstComposition;
    model().books().setLib(lib);
    QApplication::processEvents();
    // The row is gone from the card, not just hidden: a hidden one would still be found by its
    // name.
    EXPECT_FALSE(row());
}

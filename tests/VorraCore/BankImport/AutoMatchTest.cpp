/*
 * Checks how bank lines are matched to expenses and invoices, on small books built in memory.
 * Amounts are whole hundredths, so 50000 is 500.00; money out is negative and is matched to
 * expenses, money in is positive and is matched to invoices. Matching runs in one go on the books
 * themselves, or in two steps, where links found in one state of the books are written into
 * another. Each test checks the count returned as well as the ids and payments left on the
 * records, which are looked up by id because their positions may change.
 */
#include "BankImport/Matcher.h"
#include "BankTestSupport.h"
#include "Books/DocumentStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace BankTest;

// Both limits are pinned from each side: a best score of 80 links alone and 77 does not, while a
// lead of 17 links and a lead of exactly 15 does not. The scores in the names fit 80 for the
// amount on the same day, 3 less for each day apart and 20 more for the vendor named in the line:
// Metro on 4 March is six days off, so 80 - 18 + 20 = 82.
TEST(AutoMatch, LinksOnlyAStrongBestThatLeadsByMoreThan15)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Day, QString>> expenses; // all of 500.00
        bool linked;
    };
    // The line: 500.00 out on 10 March, naming "metro".
    const Case cases[] = {
        { "97 against 82: a lead of 15", { { { 2024, 3, 9 }, u"Metro"_s }, { { 2024, 3, 4 }, u"Metro"_s } }, false },
        { "97 against 80", { { { 2024, 3, 9 }, u"Metro"_s }, { { 2024, 3, 10 }, u"Cafe"_s } }, true },
        { "77 alone", { { { 2024, 3, 9 }, u"Cafe"_s } }, false },
        { "80 alone", { { { 2024, 3, 10 }, u"Cafe"_s } }, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Library library = books();
        // The expense expected to win must come first in its row, since the check after matching
        // compares the link with the first expense in the books.
        for (const auto& [day, vendor] : row.expenses)
            addExpense(library, day, 50000, vendor);
        const QUuid lineID = addLine(library, { 2024, 3, 10 }, -50000, u"UPI/METRO RAIL"_s);
        EXPECT_EQ(autoMatch(library), row.linked ? 1 : 0);
        EXPECT_EQ(lineOf(library, lineID).expenseID.has_value(), row.linked);
        if (row.linked) {
            EXPECT_EQ(lineOf(library, lineID).expenseID, library.expenses.first().id);
        }
    }
}

// One expense and two identical lines: the first line takes the expense, so the second has no
// candidate left. The second run returns 0 because a linked line is not linked again and the
// expense stays taken.
TEST(AutoMatch, EachLineSeesTheLinksMadeBeforeIt)
{
    Library library = books();
    const QUuid expense = addExpense(library, { 2024, 3, 10 }, 50000, u"Cafe"_s);
    const QUuid first = addLine(library, { 2024, 3, 10 }, -50000, u"Cafe"_s);
    const QUuid second = addLine(library, { 2024, 3, 10 }, -50000, u"Cafe"_s);
    EXPECT_EQ(autoMatch(library), 1);
    EXPECT_EQ(lineOf(library, first).expenseID, expense);
    EXPECT_TRUE(lineOf(library, second).isOpen());
    EXPECT_EQ(autoMatch(library), 0);
}

TEST(AutoMatch, RecordsPartPaymentsWithoutTDS)
{
    Library library = books();
    const QUuid invoiceID = addInvoice(library, 1180000, u"INV-7"_s);
    // This line leaves 118000 of 1180000 unpaid, exactly a tenth. The shortfall must stay on the
    // balance and not be booked as tds, or the next line would have nothing to pay.
    const QUuid first = addLine(library, { 2024, 3, 9 }, 1062000, u"NEFT Northwind INV-7"_s);
    const QUuid second = addLine(library, { 2024, 3, 10 }, 118000, u"NEFT Northwind INV-7 rest"_s);
    const QUuid third = addLine(library, { 2024, 3, 11 }, 1000, u"NEFT Northwind INV-7 again"_s);
    // A set-aside line and a matched one are not looked at.
    addLine(library, { 2024, 3, 12 }, 1000, u"Northwind INV-7"_s);
    // Relies on the line just added being the last in the list.
    library.transactions.last().ignored = true;
    EXPECT_EQ(autoMatch(library), 2);
    const Document& invoice = documentOf(library, invoiceID);
    // Asserted, not expected, so that the test stops here before it indexes payments that do not
    // exist.
    ASSERT_EQ(invoice.payments.size(), 2);
    EXPECT_EQ(invoice.payments[0].amount, 1062000);
    EXPECT_EQ(invoice.payments[0].tds, 0);
    EXPECT_EQ(invoice.payments[1].amount, 118000);
    EXPECT_EQ(balance(library, invoice), 0);
    EXPECT_EQ(lineOf(library, first).paymentID, invoice.payments[0].id);
    EXPECT_EQ(lineOf(library, second).paymentID, invoice.payments[1].id);
    // Paid in full, the invoice is no longer a candidate.
    EXPECT_TRUE(lineOf(library, third).isOpen());
}

TEST(AutoMatch, ALineOfNothingLinksNothing)
{
    Library library = books();
    addInvoice(library, 1180000, u"INV-7"_s);
    const QUuid lineID = addLine(library, { 2024, 3, 9 }, 0, u"NEFT Northwind INV-7"_s);
    // A copy of the whole books, so that a payment of zero or any other stray change shows up, not
    // just a link on the line.
    const Library before = library;
    EXPECT_EQ(autoMatch(library), 0);
    EXPECT_TRUE(library == before);
    EXPECT_TRUE(lineOf(library, lineID).isOpen());
}

// A line for the whole invoice pays what its credit note leaves, whether the figures of the books'
// documents are handed over, worked out afresh, or handed over from books before the credit note.
TEST(AutoMatch, PaysWhatTheCreditNotesLeave)
{
    Library library = books();
    const QUuid invoiceID = addInvoice(library, 1180000, u"INV-7"_s);
    // Must be worked out before the credit note is added: these figures still show 1180000 due on
    // the invoice.
    const DocumentFigures beforeCredit(library);
    const QUuid noteID = addInvoice(library, 180000, u"CN-1"_s, { 2024, 3, 5 }, DocKind::creditNote);
    // The link is what sets the note against the invoice: 1180000 - 180000 leaves 1000000. The
    // line brings in 1180000, yet the payment expected is capped at 1000000, even with the
    // outdated figures.
    library.documents.last().linkedID = invoiceID;
    const QUuid lineID = addLine(library, { 2024, 3, 10 }, 1180000, u"NEFT Northwind INV-7"_s);

    const struct {
        const char* name;
        DocumentFigures figures;
    } cases[] = {
        { "none handed over", DocumentFigures() },
        { "of these books", DocumentFigures(library) },
        { "of the books before the credit note", beforeCredit },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case matches its own copy, so a payment made in one does not leave the invoice paid
        // for the next.
        Library matched = library;
        EXPECT_EQ(autoMatch(matched, c.figures), 1);
        const Document& invoice = documentOf(matched, invoiceID);
        ASSERT_EQ(invoice.payments.size(), 1);
        EXPECT_EQ(invoice.payments[0].amount, 1000000);
        EXPECT_EQ(balance(matched, invoice), 0);
        EXPECT_EQ(lineOf(matched, lineID).invoiceID, invoiceID);
        EXPECT_EQ(lineOf(matched, lineID).paymentID, invoice.payments[0].id);
        EXPECT_TRUE(documentOf(matched, noteID).payments.isEmpty());
    }
}

// Links found in one state of the books and written into books changed since: a link goes in only
// while its line and its expense or invoice stand as they were found, wherever they moved to.
TEST(AutoMatch, LinksWrittenLaterSkipTheRecordsChangedMeanwhile)
{
    Library found = books();
    const QUuid invoice = addInvoice(found, 1180000, u"INV-7"_s);
    const QUuid paysMost = addLine(found, { 2024, 3, 9 }, 1062000, u"NEFT Northwind INV-7"_s);
    const QUuid paysRest = addLine(found, { 2024, 3, 10 }, 118000, u"NEFT Northwind INV-7 rest"_s);
    const QUuid cafe = addExpense(found, { 2024, 3, 10 }, 50000, u"Cafe"_s);
    const QUuid cafeLine = addLine(found, { 2024, 3, 10 }, -50000, u"Cafe"_s);
    const QUuid metro = addExpense(found, { 2024, 3, 11 }, 30000, u"Metro"_s);
    const QUuid metroLine = addLine(found, { 2024, 3, 11 }, -30000, u"UPI/METRO RAIL"_s);
    // Finding leaves the books unlinked; the cases below write the links into copies of them. The
    // four are two payments on the one invoice and two expenses.
    const ObviousLinks links = ObviousLinks::find(found);
    ASSERT_EQ(links.count(), 4);

    // Returns a reference so that a case can edit the line in place. An unknown id throws, as
    // there is no line to refer to.
    const auto lineAt = [](Library& library, const QUuid& id) -> BankTransaction& {
        for (BankTransaction& line : library.transactions) {
            if (line.id == id)
                return line;
        }
        throw std::logic_error("no such line");
    };
    const auto expenseAt = [](Library& library, const QUuid& id) -> Expense& {
        for (Expense& expense : library.expenses) {
            if (expense.id == id)
                return expense;
        }
        throw std::logic_error("no such expense");
    };
    struct Case {
        const char* name;
        std::function<void(Library&)> change;
        QList<QUuid> open; // the lines left as they were; the others that remain are linked as found
        qsizetype payments; // on the invoice afterwards
    };
    const Case cases[] = {
        { "nothing changed", [](Library&) {}, {}, 2 },
        { "a line's narration edited", [&](Library& l) { lineAt(l, cafeLine).text = u"Cafe Aroma"_s; }, { cafeLine },
            2 },
        { "a line set aside", [&](Library& l) { lineAt(l, metroLine).ignored = true; }, { metroLine }, 2 },
        { "an expense's amount edited", [&](Library& l) { expenseAt(l, metro).amount = 31000; }, { metroLine }, 2 },
        { "an expense removed",
            [&](Library& l) { l.expenses.removeIf([&](const Expense& e) { return e.id == cafe; }); }, { cafeLine }, 2 },
        { "an expense added in front, moving the others",
            [&](Library& l) { l.expenses.insert(0, Expense(Day(2020, 1, 1))); }, {}, 2 },
        { "a payment recorded on the invoice by hand",
            [&](Library& l) {
                // The hand-made payment changes the invoice, so both links to it are dropped and
                // this payment is the only one left. A payment written by the links themselves
                // does not block the next: with nothing changed, both go in.
                for (Document& document : l.documents) {
                    if (document.id == invoice)
                        document.payments.append(Payment(Day(2024, 3, 8), 1000, 0, PaymentMethod::cash));
                }
            },
            { paysMost, paysRest }, 1 },
        { "a line of the invoice removed, moving the lines after it",
            [&](Library& l) { l.transactions.removeIf([&](const BankTransaction& t) { return t.id == paysMost; }); },
            {}, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library now = found;
        c.change(now);
        // Taken after the change and before the writing, so a skipped line is compared with its
        // edited state, not with the one the links were found in.
        const Library before = now;
        qint64 linked = 0;
        for (const QUuid& id : { paysMost, paysRest, cafeLine, metroLine }) {
            const bool remains = std::any_of(now.transactions.begin(), now.transactions.end(),
                [&](const BankTransaction& line) { return line.id == id; });
            // Expects one link for each line that still exists and is not listed as open. With the
            // expense removed that is 4 - 1 = 3; with a line removed, three remain and all three
            // link.
            linked += remains && !c.open.contains(id) ? 1 : 0;
        }
        EXPECT_EQ(links.writeInto(now), linked);
        for (const QUuid& id : c.open)
            EXPECT_EQ(lineOf(now, id), lineOf(before, id));
        EXPECT_EQ(documentOf(now, invoice).payments.size(), c.payments);
        // Skipped when the line stays open, which includes the case where the expense itself is
        // gone and cannot be looked up. Otherwise the link must stand on both sides, line and
        // expense.
        if (!c.open.contains(cafeLine)) {
            EXPECT_EQ(lineOf(now, cafeLine).expenseID, cafe);
            EXPECT_EQ(expenseOf(now, cafe).bankTxnID, cafeLine);
        }
        if (!c.open.contains(metroLine)) {
            EXPECT_EQ(expenseOf(now, metro).bankTxnID, metroLine);
        }
        if (!c.open.contains(paysRest)) {
            EXPECT_EQ(lineOf(now, paysRest).invoiceID, invoice);
            // The rest is written after the larger payment, so its payment is the last one, or the
            // only one when the earlier line was removed.
            EXPECT_EQ(documentOf(now, invoice).payments.last().id, lineOf(now, paysRest).paymentID);
        }
    }
}

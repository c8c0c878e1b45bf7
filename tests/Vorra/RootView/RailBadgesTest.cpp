/*
 * Checks the counts behind the rail's badges at three levels: the pure count over a library and a
 * day, the choice of badge for a screen, and the cache that sits in front of both. The first tests
 * build small libraries by hand from the two helpers, so each entry stands for one case. The cache
 * tests go through the model instead, changing its books, screen state or day and then looking at
 * either the number of computations or the agreement with a fresh count.
 */
#include "RootView/RailBadges.h"

#include "Books/DocMath.h"
#include "Fixtures/SampleBooks.h"
#include "Reports/Reports.h"

#include "Vorra/AppModel/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The day the hand-made cases are dated from; the cache test sets VORRA_TODAY back to this same
// date.
const Day today = *Day::fromIso(u"2025-06-15");

// Builds an invoice whose single line comes to 100000, so paid = 50000 leaves half owing and paid
// = 100000 settles it. With paid left at 0 no payment is recorded at all.
Document invoice(DocState state, const Day& due, qint64 paid = 0)
{
    Document document(DocKind::invoice, due.addingDays(-30), due);
    document.state = state;
    document.number = u"INV-1"_s;
    document.lines.append(Line(u"Design"_s, 1000, 100000, 0));
    if (paid > 0)
        document.payments.append(Payment(due, paid, 0, PaymentMethod::bank));
    return document;
}

Expense expense(qint64 amount, ExpenseKind kind = ExpenseKind::regular)
{
    Expense made(today);
    made.amount = amount;
    made.kind = kind;
    return made;
}

} // namespace

TEST(RailBadges, CountsWhatWaitsForTheUser)
{
    EXPECT_EQ(RailBadges::count(Library(), today), RailBadges::Counts());

    Library lib;
    // Expenses: an amount of exactly 0 counts, regular or mileage; a refund does not.
    lib.expenses.append(expense(0));
    lib.expenses.append(expense(0, ExpenseKind::mileage));
    lib.expenses.append(expense(-500));
    lib.expenses.append(expense(1200));
    // Invoices: issued, past due, money owed. Drafts, void and paid invoices never count, nor one
    // due today.
    lib.documents.append(invoice(DocState::issued, today.addingDays(-1)));
    // Half paid is still overdue: 50000 of the 100000 remains owed, so this one and the unpaid
    // invoice above make the expected 2.
    lib.documents.append(invoice(DocState::issued, today.addingDays(-40), 50000));
    lib.documents.append(invoice(DocState::draft, today.addingDays(-10)));
    lib.documents.append(invoice(DocState::void_, today.addingDays(-10)));
    lib.documents.append(invoice(DocState::issued, today.addingDays(-10), 100000));
    lib.documents.append(invoice(DocState::issued, today));
    // Bank lines: open unless matched to an expense or a payment, or set aside.
    BankTransaction open(today, u"UPI"_s, -100);
    // Each copy differs from the open line in one field, so a wrong count points to that field.
    BankTransaction toExpense = open;
    toExpense.expenseID = QUuid::createUuid();
    BankTransaction toPayment = open;
    toPayment.paymentID = QUuid::createUuid();
    BankTransaction aside = open;
    aside.ignored = true;
    // Money in counts like money out: the -100 and the 900 are the two open lines.
    lib.transactions = { open, toExpense, toPayment, aside, BankTransaction(today, u"NEFT"_s, 900) };

    const RailBadges::Counts counts = RailBadges::count(lib, today);
    EXPECT_EQ(counts.expensesWithoutAmount, 2);
    EXPECT_EQ(counts.overdueInvoices, 2);
    EXPECT_EQ(counts.openBankLines, 2);
}

TEST(RailBadges, OnlyTheInvoicesBadgeIsUrgentAndZeroShowsNone)
{
    // Three different counts, so a badge that read the wrong one would show the wrong number; 1234
    // also shows that large counts are neither capped nor grouped.
    const RailBadges::Counts counts { 3, 2, 1234 };
    EXPECT_EQ(RailBadges::badge(counts, Screen::expenses), (RailBadge { u"3"_s, false }));
    EXPECT_EQ(RailBadges::badge(counts, Screen::invoices), (RailBadge { u"2"_s, true }));
    EXPECT_EQ(RailBadges::badge(counts, Screen::bank), (RailBadge { u"1234"_s, false }));
    for (Screen screen : { Screen::vorra, Screen::clients, Screen::reports })
        EXPECT_EQ(RailBadges::badge(counts, screen), std::nullopt);
    for (Screen screen : Screens::all())
        EXPECT_EQ(RailBadges::badge(RailBadges::Counts(), screen), std::nullopt);
}

class RailBadgeCacheTest : public ModelTest { };

TEST_F(RailBadgeCacheTest, CountsOncePerStateOfTheBooksAndDay)
{
    RailBadgeCache cache;
    m_model->books().changeLib([](Library& lib) { lib.expenses.append(expense(0)); });
    EXPECT_EQ(cache.badge(*m_model, Screen::expenses), (RailBadge { u"1"_s, false }));
    // The badges themselves don't matter here; asking for every screen shows that one computation
    // serves them all.
    for (Screen screen : Screens::all())
        cache.badge(*m_model, screen);
    EXPECT_EQ(cache.computations(), 1);

    // Interface state is not the books: nothing is counted again.
    m_model->screenState().setScreen(Screen::bank);
    m_model->screenState().setShowPreview(false);
    cache.badge(*m_model, Screen::expenses);
    EXPECT_EQ(cache.computations(), 1);

    // A second expense without an amount must both raise the badge to 2 and cost exactly one more
    // computation.
    m_model->books().changeLib([](Library& lib) { lib.expenses.append(expense(0)); });
    EXPECT_EQ(cache.badge(*m_model, Screen::expenses), (RailBadge { u"2"_s, false }));
    EXPECT_EQ(cache.computations(), 2);

    // Another day: an invoice can have fallen overdue overnight.
    qputenv("VORRA_TODAY", "2025-06-16");
    // The books are unchanged since the last call, so the third computation can come only from the
    // new day.
    cache.badge(*m_model, Screen::invoices);
    qputenv("VORRA_TODAY", "2025-06-15");
    EXPECT_EQ(cache.computations(), 3);
}

TEST_F(RailBadgeCacheTest, CountsAsTheBooksDoAfterEachKindOfChange)
{
    // One cache lives through all the edits below, so counts kept from before an edit would differ
    // from the fresh ones.
    RailBadgeCache cache;
    m_model->books().setLib(Fixtures::demoLibrary(today));
    const auto same = [&] { return cache.counts(*m_model) == RailBadges::count(m_model->books().lib(), Day::today()); };
    // Without an overdue invoice in the sample books, paying one off below would prove nothing.
    ASSERT_GT(cache.counts(*m_model).overdueInvoices, 0);
    EXPECT_TRUE(same());

    // Paying an overdue invoice in full, then crediting another, then voiding one.
    const auto overdue = Reports(m_model->books().lib(), today).overdue();
    m_model->books().changeLib([&](Library& lib) {
        for (Document& document : lib.documents) {
            if (document.id == overdue.first().id)
                document.payments.append(Payment(today, DocMath::total(document), 0, PaymentMethod::bank));
        }
    });
    EXPECT_TRUE(same());
    m_model->books().changeLib([&](Library& lib) {
        // The new line and the past due date let even an invoice that was already paid become
        // overdue again.
        Document& invoice = *std::find_if(lib.documents.begin(), lib.documents.end(),
            [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::issued; });
        invoice.lines.append(Line(u"Extra"_s, 1000, 5000000, 1800));
        invoice.dueDate = today.addingDays(-3);
    });
    EXPECT_TRUE(same());
    m_model->books().changeLib([&](Library& lib) { lib.documents.removeAt(0); });
    EXPECT_TRUE(same());
    m_model->books().changeLib([&](Library& lib) { lib.expenses.first().amount = 0; });
    EXPECT_TRUE(same());
    m_model->books().changeLib(
        [&](Library& lib) { lib.transactions.first().ignored = !lib.transactions.first().ignored; });
    EXPECT_TRUE(same());
}

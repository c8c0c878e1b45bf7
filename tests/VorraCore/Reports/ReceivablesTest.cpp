/*
 * Checks what customers owe, what each client brought in and which expenses are still to be billed
 * on, using small books whose totals can be worked out by hand. The tests fill a Library through
 * the shared builders, adjust single records through the references those return, and only then
 * build a Reports object and compare its tables with literals. Amounts are in minor units, so 100
 * means 1.00.
 */
#include "ReportsTestSupport.h"

using namespace ReportsTest;

namespace {

const Day kAsOf { 2024, 5, 10 };

// The single untaxed line makes the amount the whole value of the invoice. The returned reference
// points into library.documents, and a later append may move that list, so finish with the
// reference or copy the id before adding another document.
Document& owing(Library& library, const Day& due, qint64 amount, DocState state = DocState::issued)
{
    return addDoc(library, { .state = state, .issued = { 2024, 1, 1 }, .due = due, .lines = { line(amount, 0) } });
}

} // namespace

// The unpaid amounts are powers of two, so a sum tells which invoices fell into a bucket: 12 can
// only be 4 + 8.
TEST(Receivables, AgingBucketsByDaysPastDue)
{
    Library library = books();
    owing(library, { 2024, 5, 10 }, 1); // due today
    owing(library, { 2024, 6, 30 }, 2); // due later
    owing(library, { 2024, 5, 9 }, 4);
    owing(library, { 2024, 4, 10 }, 8); // 30 days
    owing(library, { 2024, 4, 9 }, 16); // 31 days
    // 2024 is a leap year: 19 days left in February, 31 in March, 30 in April and 10 in May make
    // 90.
    owing(library, { 2024, 2, 10 }, 32); // 90 days
    owing(library, { 2024, 2, 9 }, 64); // 91 days
    owing(library, { 2020, 1, 1 }, 128, DocState::void_);
    Document& settled = owing(library, { 2020, 1, 1 }, 256);
    settled.payments = { paid({ 2024, 1, 5 }, 256) };
    Document& over = owing(library, { 2020, 1, 1 }, 1000);
    over.payments = { paid({ 2024, 1, 5 }, 1500) };

    const Reports r(library, kAsOf);
    const QList<AgingRow> expected = {
        { u"Not yet due"_s, 3, 2 },
        { u"1\u201330 days"_s, 12, 2 },
        { u"31\u201360 days"_s, 16, 1 },
        { u"61\u201390 days"_s, 32, 1 },
        { u"Over 90 days"_s, 64, 1 },
    };
    EXPECT_EQ(r.aging(), expected);
    // The seven open invoices sum to 127, and the void and settled ones add nothing. The overpaid
    // one counts as 1000 - 1500 = -500 here, though it appears in no aging bucket and not among
    // the overdue.
    EXPECT_EQ(r.outstanding(), 127 - 500);
    QList<qint64> overdueAmounts;
    for (const Document& document : r.overdue())
        overdueAmounts.append(document.lines.first().priceMinor);
    // Oldest due date first; the invoice due on the day itself is not overdue yet.
    EXPECT_EQ(overdueAmounts, QList<qint64>({ 64, 32, 16, 8, 4 }));
}

TEST(Receivables, BalanceNetsCreditsPaymentsAndTDS)
{
    Library library = books();
    Document& invoice = owing(library, { 2024, 4, 1 }, 10000);
    invoice.payments = { paid({ 2024, 4, 2 }, 7000, 1000) };
    const QUuid id = invoice.id;
    addDoc(library, { .kind = DocKind::creditNote, .lines = { line(1000, 0) }, .linkedID = id });
    addDoc(
        library, { .kind = DocKind::creditNote, .state = DocState::draft, .lines = { line(500, 0) }, .linkedID = id });
    const Reports r(library, kAsOf);
    // 10000 - 7000 paid - 1000 TDS - 1000 credited leaves 1000. The draft credit note of 500 does
    // not reduce the balance.
    EXPECT_EQ(r.outstanding(), 1000);
    EXPECT_EQ(r.aging().at(2), (AgingRow { u"31\u201360 days"_s, 1000, 1 }));
}

TEST(Receivables, ForeignBalancesConvertAtTheInvoiceRate)
{
    Library library = books();
    addDoc(library,
        { .due = { 2024, 6, 1 }, .lines = { line(10000, 0) }, .currency = u"USD"_s, .rateMicros = 83'000'000 });
    const Reports r(library, kAsOf);
    // 10000 cents at 83 rupees to the dollar are 830000 paise.
    EXPECT_EQ(r.outstanding(), 830000);
    EXPECT_EQ(r.aging().at(0).amount, 830000);
}

TEST(Receivables, EmptyBooks)
{
    const Reports r(books(), kAsOf);
    // The five buckets are present even with nothing in them, so callers may index the rows by
    // position.
    ASSERT_EQ(r.aging().size(), 5);
    for (const AgingRow& row : r.aging()) {
        EXPECT_EQ(row.amount, 0);
        EXPECT_EQ(row.count, 0);
    }
    EXPECT_EQ(r.outstanding(), 0);
    EXPECT_TRUE(r.overdue().isEmpty());
    EXPECT_TRUE(r.byClient(fy2024()).isEmpty());
    EXPECT_TRUE(r.unbilled().isEmpty());
    EXPECT_EQ(r.unbilledTotal(), 0);
}

TEST(Receivables, OverdueKeepsLibraryOrderOnEqualDueDates)
{
    Library library = books();
    const QUuid first = owing(library, { 2024, 5, 1 }, 100).id;
    const QUuid second = owing(library, { 2024, 5, 1 }, 200).id;
    const QUuid earlier = owing(library, { 2024, 4, 1 }, 300).id;
    const QList<Document> overdue = Reports(library, kAsOf).overdue();
    ASSERT_EQ(overdue.size(), 3);
    EXPECT_EQ(overdue.at(0).id, earlier);
    EXPECT_EQ(overdue.at(1).id, first);
    EXPECT_EQ(overdue.at(2).id, second);
}

// Rows are grouped by the name on the invoice rather than by client id, so one client can fill two
// rows, and they are sorted by amount, largest first. Income is the taxable value: the line of
// 1000 taxed at 18 % counts as 1000. The year runs to 31 March 2025, so the invoice of 1 April is
// left out, as is the draft.
TEST(Receivables, IncomeByClientName)
{
    Library library = books();
    const QUuid acme = addClient(library, u"Acme"_s).id;
    const QUuid globex = addClient(library, u"Globex"_s).id;
    addDoc(library, { .issued = { 2025, 3, 31 }, .lines = { line(1000, 1800) }, .clientID = acme });
    addDoc(library, { .issued = { 2025, 4, 1 }, .lines = { line(9999, 0) }, .clientID = acme });
    addDoc(library, { .issued = { 2024, 4, 1 }, .lines = { line(3000, 0) }, .clientID = globex, .snapshot = false });
    addDoc(library, { .lines = { line(500, 0) }, .clientID = QUuid::createUuid(), .snapshot = false });
    addDoc(library, { .state = DocState::draft, .lines = { line(99999, 0) }, .clientID = acme });
    Document& renamed = addDoc(library, { .lines = { line(2000, 0) }, .clientID = acme });
    renamed.billTo->name = u"Acme Old"_s;
    addDoc(library, { .lines = { line(100, 0) }, .clientID = globex, .currency = u"USD"_s, .rateMicros = 80'000'000 });
    // Must follow the USD invoice, whose snapshot copies the client's name when it is added;
    // renamed earlier, both Globex rows would merge into one of 11000.
    library.clients[1].name = u"Globex Now"_s; // only invoices without a snapshot follow the record

    const QList<ClientIncome> expected = {
        { u"Globex"_s, 8000 }, // snapshot name from the USD invoice, 100 cents at 80
        { u"Globex Now"_s, 3000 },
        { u"Acme Old"_s, 2000 },
        { u"Acme"_s, 1000 },
        { u"\u2014"_s, 500 },
    };
    EXPECT_EQ(Reports(library, kAsOf).byClient(fy2024()), expected);
}

TEST(Receivables, UnbilledExpenses)
{
    Library library = books();
    Expense& claimed = addExpense(library, { 2024, 6, 2 }, 1180, 180, true);
    claimed.billable = true;
    Expense& unclaimed = addExpense(library, { 2024, 6, 1 }, 1180, 180, false);
    unclaimed.billable = true;
    Expense& billed = addExpense(library, { 2024, 5, 1 }, 5000);
    billed.billable = true;
    billed.rebilledInvoiceID = QUuid::createUuid();
    addExpense(library, { 2024, 5, 1 }, 7000);
    Expense& dollars = addExpense(library, { 2024, 6, 2 }, 100);
    dollars.billable = true;
    dollars.currency = u"USD"_s;
    dollars.rateMicros = 83'000'000;
    const Reports r(library, kAsOf);
    // Sorted by date, and on the same date in library order. Expenses dated after the report's day
    // are listed too.
    const QList<Expense> unbilled = r.unbilled();
    ASSERT_EQ(unbilled.size(), 3);
    EXPECT_EQ(unbilled.at(0).date, Day(2024, 6, 1));
    EXPECT_EQ(unbilled.at(1).amount, 1180);
    EXPECT_EQ(unbilled.at(2).currency, u"USD"_s);
    // Claimable tax is not part of the cost: 1180 - 180 = 1000, while the unclaimed expense counts
    // in full at 1180. The dollars give 100 × 83 = 8300.
    EXPECT_EQ(r.unbilledTotal(), 1000 + 1180 + 8300);
}

/*
 * Checks the income, spending and month rows that Reports draws from a library, in hundredths of
 * the home currency. Accrual income goes by the date of issue and counts the taxable value, less
 * credit notes. Cash income goes by the date of payment and counts the taxable share of the money
 * received. Each case starts from books(), adds documents or expenses, and then asks for one or
 * more periods.
 */
#include "ReportsTestSupport.h"

using namespace ReportsTest;

namespace {

const Period kJuly = Period::month({ 2024, 7, 1 });

qint64 accrual(const Library& library, const Period& period)
{
    return reports(library).income(period, IncomeBasis::accrual);
}

qint64 cash(const Library& library, const Period& period)
{
    return reports(library).income(period, IncomeBasis::cash);
}

} // namespace

TEST(Income, AccrualCountsTaxableValueAndCreditNotesOnTheirOwnDate)
{
    Library library = books();
    // The second number of a line is the tax rate in hundredths of a percent: 10000 at 1800 bears
    // 18 percent, or 1800, for a total of 11800. Only the 10000 is income.
    const QUuid invoice = addDoc(library, { .issued = { 2024, 6, 10 }, .lines = { line(10000, 1800) } }).id;
    addDoc(library,
        { .kind = DocKind::creditNote, .issued = { 2024, 7, 3 }, .lines = { line(2000, 1800) }, .linkedID = invoice });
    EXPECT_EQ(accrual(library, kJune), 10000);
    // The credit note lowers the month it was issued in, not the month of the invoice it is linked
    // to.
    EXPECT_EQ(accrual(library, kJuly), -2000);
    EXPECT_EQ(accrual(library, fy2024()), 8000);

    // Neither drafts, void documents, estimates nor void credit notes count; payments play no part.
    addDoc(library,
        { .state = DocState::void_, .lines = { line(5000, 1800) }, .payments = { paid({ 2024, 6, 12 }, 5900) } });
    addDoc(library, { .state = DocState::draft, .lines = { line(5000, 1800) } });
    addDoc(library, { .kind = DocKind::estimate, .lines = { line(5000, 1800) } });
    addDoc(library, { .kind = DocKind::creditNote, .state = DocState::void_, .lines = { line(700, 0) } });
    EXPECT_EQ(accrual(library, kJune), 10000);
    // The void invoice has a payment of 5900 in June, which does not count either.
    EXPECT_EQ(cash(library, kJune), 0);
}

TEST(Income, BothEndsOfTheFinancialYear)
{
    Library library = books();
    addDoc(library, { .issued = { 2025, 3, 31 }, .lines = { line(100, 0) } });
    addDoc(library, { .issued = { 2025, 4, 1 }, .lines = { line(1000, 0) } });
    addDoc(library, { .issued = { 2024, 4, 1 }, .lines = { line(10, 0) } });
    // Each amount is a different power of ten, so the sum tells which documents were counted: 100
    // + 10 are the last and the first day of the year, and the 1000 falls a day later.
    EXPECT_EQ(accrual(library, fy2024()), 110);
    EXPECT_EQ(accrual(library, Period::fy({ 2025, 4 })), 1000);
    // A period whose end lies before its start holds no day, so both bases give 0.
    EXPECT_EQ(accrual(library, Period({ 2025, 4, 1 }, { 2024, 4, 1 })), 0);
    EXPECT_EQ(cash(library, Period({ 2025, 4, 1 }, { 2024, 4, 1 })), 0);
}

TEST(Income, CashCountsTheTaxablePartOfEachPaymentWithItsTDS)
{
    Library library = books();
    addDoc(library,
        { .issued = { 2024, 5, 20 },
            .lines = { line(10000, 1800) },
            .payments = { paid({ 2024, 6, 5 }, 5900), paid({ 2024, 7, 5 }, 5900) } });
    // 5900 is half of the total of 11800, so half of the taxable 10000 counts: 5000.
    EXPECT_EQ(cash(library, kJune), 5000);
    EXPECT_EQ(cash(library, kJuly), 5000);
    EXPECT_EQ(cash(library, Period::month({ 2024, 5, 1 })), 0);

    Library tds = books();
    // The tax withheld counts as received: 4720 + 1180 = 5900, again half of the total.
    addDoc(tds, { .lines = { line(10000, 1800) }, .payments = { paid({ 2024, 6, 5 }, 4720, 1180) } });
    EXPECT_EQ(cash(tds, kJune), 5000);

    // An overpayment counts in full; the share is rounded before it is converted, halves away
    // from zero.
    Library over = books();
    // 23600 is twice the total, and the share is not capped at the taxable value: 20000.
    addDoc(over, { .lines = { line(10000, 1800) }, .payments = { paid({ 2024, 6, 5 }, 23600) } });
    EXPECT_EQ(cash(over, kJune), 20000);
    Library half = books();
    addDoc(half, // taxable 1, IGST 1: total 2
        { .lines = { line(1, 10000) }, .supply = SupplyType::interState, .payments = { paid({ 2024, 6, 5 }, 1) } });
    // Half of the taxable 1 is 0.5, which rounds to 1; the negative payment below gives -0.5 and
    // rounds to -1.
    EXPECT_EQ(cash(half, kJune), 1);
    half.documents.last().payments = { paid({ 2024, 6, 5 }, -1) };
    EXPECT_EQ(cash(half, kJune), -1);
}

TEST(Income, CashSkipsInvoicesWithoutAPositiveTotalAndCreditNotes)
{
    Library library = books();
    // The taxable share is a fraction of the total, so a total of zero has no such share; the
    // payment is left out altogether.
    addDoc(library, { .lines = { line(0, 1800) }, .payments = { paid({ 2024, 6, 5 }, 500) } });
    addDoc(library, { .lines = { line(-100, 0) }, .payments = { paid({ 2024, 6, 5 }, 500) } });
    addDoc(
        library, { .kind = DocKind::creditNote, .lines = { line(300, 0) }, .payments = { paid({ 2024, 6, 5 }, 300) } });
    EXPECT_EQ(cash(library, kJune), 0);
}

TEST(Income, ForeignDocumentsConvertAtTheirOwnRate)
{
    Library library = books();
    library.rates = { FXRate(u"USD"_s, 90'000'000, { 2024, 6, 1 }) }; // the table is never used
    addDoc(library,
        { .lines = { line(10000, 0) },
            .supply = SupplyType::exportLUT,
            .currency = u"USD"_s,
            .rateMicros = 83'000'000,
            .payments = { paid({ 2024, 6, 20 }, 3333) } });
    // 10000 cents at the document's 83 make 830000; the 90 in the table would have given 900000.
    EXPECT_EQ(accrual(library, kJune), 830000);
    EXPECT_EQ(cash(library, kJune), 276639); // 3333 cents at 83 = 2766.39 rupees

    // Each document is converted by itself before the sums: two of 0.005 each round up alone.
    Library halves = books();
    for (int i = 0; i < 2; ++i)
        addDoc(halves, { .lines = { line(1, 0) }, .currency = u"USD"_s, .rateMicros = 500'000 });
    // Converted after adding, 2 cents at 0.5 would give only 1.
    EXPECT_EQ(accrual(halves, kJune), 2);
}

TEST(Spending, ExpenseCostsInTheHomeCurrency)
{
    Library library = books();
    addExpense(library, { 2024, 6, 1 }, 1180, 180, true);
    addExpense(library, { 2024, 6, 30 }, 1180, 180, false);
    Expense& euro = addExpense(library, { 2024, 6, 15 }, 5000);
    euro.currency = u"EUR"_s;
    euro.rateMicros = 90'125'000;
    Expense& trip = addExpense(library, { 2024, 6, 3 }, 2500);
    trip.kind = ExpenseKind::mileage;
    addExpense(library, { 2024, 7, 1 }, 999);
    const Reports r = reports(library);
    // The first expense claims its tax and costs 1180 - 180 = 1000; the second does not and costs
    // the full 1180. The euros are 5000 at 90.125 = 450625, and the trip counts like any other
    // expense.
    EXPECT_EQ(r.spending(kJune), 1000 + 1180 + 450625 + 2500);
    EXPECT_EQ(r.expenses(kJune).size(), 4);
    EXPECT_EQ(r.spending(Period({ 2024, 7, 1 }, { 2024, 6, 1 })), 0);
    EXPECT_EQ(reports(books()).spending(fy2024()), 0);
}

TEST(Months, TwelveRowsInYearOrderWithBothBases)
{
    Library library = books();
    // The total is 11800, so the payments in May and March each bring 5000. The last one comes a
    // day after the year and must not appear in any row.
    addDoc(library,
        { .issued = { 2024, 4, 1 },
            .lines = { line(10000, 1800) },
            .payments = { paid({ 2024, 5, 2 }, 5900), paid({ 2025, 3, 31 }, 5900), paid({ 2025, 4, 1 }, 100) } });
    addDoc(library, { .kind = DocKind::creditNote, .issued = { 2025, 3, 31 }, .lines = { line(2000, 1800) } });
    addExpense(library, { 2024, 4, 30 }, 700);
    addExpense(library, { 2025, 2, 28 }, 300);
    // A day before the year starts, with an amount large enough to stand out in any row it
    // reached.
    addExpense(library, { 2024, 3, 31 }, 99999);

    const QList<MonthRow> accrualRows = reports(library).months({ 2024, 4 }, IncomeBasis::accrual);
    ASSERT_EQ(accrualRows.size(), 12);
    EXPECT_EQ(accrualRows.first().id(), u"2024-04"_s);
    EXPECT_EQ(accrualRows.last().id(), u"2025-03"_s);
    EXPECT_EQ(accrualRows.at(0), (MonthRow { { 2024, 4, 1 }, 10000, 700 }));
    EXPECT_EQ(accrualRows.at(10), (MonthRow { { 2025, 2, 1 }, 0, 300 }));
    EXPECT_EQ(accrualRows.at(11), (MonthRow { { 2025, 3, 1 }, -2000, 0 }));
    // Months in which nothing was issued still have a row, with an income of 0.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(accrualRows.at(i).income, 0) << i;

    const QList<MonthRow> cashRows = reports(library).months({ 2024, 4 }, IncomeBasis::cash);
    EXPECT_EQ(cashRows.at(0).income, 0);
    EXPECT_EQ(cashRows.at(1).income, 5000);
    // The credit note of the same day does not lower cash income, so the 5000 stays whole.
    EXPECT_EQ(cashRows.at(11).income, 5000);

    // Every row agrees with the same question asked of its month alone.
    const Reports r = reports(library);
    for (IncomeBasis basis : allCases<IncomeBasis>()) {
        for (const MonthRow& row : r.months({ 2024, 4 }, basis)) {
            EXPECT_EQ(row.income, r.income(Period::month(row.month), basis)) << row.id().toStdString();
            EXPECT_EQ(row.expenses, r.spending(Period::month(row.month))) << row.id().toStdString();
        }
    }
    // An empty library still gives twelve rows, also when the year starts in January.
    EXPECT_EQ(reports(books()).months({ 2024, 1 }, IncomeBasis::cash).size(), 12);
}

TEST(Reports, IssuedListsKeepLibraryOrder)
{
    Library library = books();
    // This invoice is dated after the second one, so sorting by date would swap the two.
    const QUuid first = addDoc(library, { .issued = { 2024, 9, 1 }, .lines = { line(1, 0) } }).id;
    addDoc(library, { .state = DocState::draft, .lines = { line(1, 0) } });
    const QUuid second = addDoc(library, { .issued = { 2024, 1, 1 }, .lines = { line(1, 0) } }).id;
    const QUuid note = addDoc(library, { .kind = DocKind::creditNote, .lines = { line(1, 0) } }).id;
    addDoc(library, { .kind = DocKind::creditNote, .state = DocState::draft, .lines = { line(1, 0) } });
    const Reports r = reports(library);
    ASSERT_EQ(r.issuedInvoices().size(), 2);
    EXPECT_EQ(r.issuedInvoices().at(0).id, first);
    EXPECT_EQ(r.issuedInvoices().at(1).id, second);
    ASSERT_EQ(r.issuedCredits().size(), 1);
    EXPECT_EQ(r.issuedCredits().at(0).id, note);
}

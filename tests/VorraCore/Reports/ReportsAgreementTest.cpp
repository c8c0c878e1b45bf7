// The reports answer the same questions in different ways; over generated books of two years their
// answers must agree to the paisa.
#include "ReportsTestSupport.h"

#include "Books/DocumentFigures.h"
#include "Books/DocumentStatus.h"
#include "Books/Expenses.h"
#include "support/LargeLibrary.h"

using namespace ReportsTest;

namespace {

// Built once on first use and shared by both tests, so a test that needs different books must
// change a copy.
const Library& generated()
{
    static const Library library
        = makeLargeLibrary({ .years = 2, .expenses = 3000, .documents = 1500, .bankLines = 10 });
    return library;
}

} // namespace

// Adds up the rows of each breakdown and compares the sum with the total that Reports gives
// directly, so a record dropped or counted twice in one of them shows as a difference.
TEST(ReportsAgreement, EveryWayOfSummingGivesTheSameFigures)
{
    const Reports r(generated(), { 2025, 3, 20 });
    for (const FinancialYear& year : { FinancialYear { 2023, 4 }, FinancialYear { 2024, 4 } }) {
        const Period period = Period::fy(year);
        for (IncomeBasis basis : allCases<IncomeBasis>()) {
            qint64 income = 0;
            qint64 spent = 0;
            for (const MonthRow& row : r.months(year, basis)) {
                income += row.income;
                spent += row.expenses;
            }
            EXPECT_EQ(income, r.income(period, basis)) << year.label().toStdString();
            EXPECT_EQ(spent, r.spending(period)) << year.label().toStdString();
        }
        // Without these two checks the comparisons above could pass with zero on both sides.
        EXPECT_NE(r.income(period, IncomeBasis::accrual), 0);
        EXPECT_NE(r.income(period, IncomeBasis::cash), 0);

        qint64 byCategory = 0;
        qint64 counted = 0;
        for (const CategoryRow& row : r.byCategory(period)) {
            byCategory += row.amount;
            counted += row.count;
        }
        EXPECT_EQ(byCategory, r.spending(period));
        // Comparing counts as well as amounts catches a lost expense of zero cost, or errors that
        // cancel out in the sum.
        EXPECT_EQ(counted, r.expenses(period).size());

        const TaxSummary tax = r.taxSummary(period);
        // Accrual income is net of credit notes, whereas the client rows below are not: they add
        // up to the output taxable value before credits.
        EXPECT_EQ(r.income(period, IncomeBasis::accrual), tax.outputTaxable - tax.creditNotesTaxable);
        qint64 byClient = 0;
        for (const ClientIncome& row : r.byClient(period))
            byClient += row.amount;
        EXPECT_EQ(byClient, tax.outputTaxable);
    }

    qint64 aged = 0;
    for (const AgingRow& row : r.aging())
        aged += row.amount;
    qint64 overdue = 0;
    // Balances are in the currency of each document, so they are converted one by one at its own
    // rate before they can be added.
    for (const Document& document : r.overdue())
        overdue += toHome(r.lib, balance(r.lib, document), document.currency, document.rateMicros);
    EXPECT_GE(aged, overdue);
    // The first aging row holds what is not yet due; the other rows together must equal the
    // overdue list.
    EXPECT_EQ(aged - r.aging().first().amount, overdue);

    qint64 unbilled = 0;
    for (const Expense& expense : r.unbilled())
        unbilled += homeCost(r.lib, expense);
    EXPECT_EQ(unbilled, r.unbilledTotal());
}

// Figures the caller has worked out already give the same answers as adding every invoice up again;
// figures of other books are not taken.
TEST(ReportsAgreement, KnownDocumentFiguresGiveTheSameFigures)
{
    const Day today { 2025, 3, 20 };
    const Reports added(generated(), today);
    const Reports read(generated(), today, DocumentFigures(generated()));
    // If the figures were not taken up, both objects would add the invoices up and the comparisons
    // below would prove nothing.
    ASSERT_TRUE(read.knownFigures());
    // A copy one document short, so figures made from it do not belong to the generated books and
    // have to be refused.
    Library other = generated();
    other.documents.removeAt(0);
    const Reports stale(generated(), today, DocumentFigures(other));
    EXPECT_FALSE(stale.knownFigures());

    // Comparing ids in sequence checks the order of the overdue list as well as its contents.
    const auto ids = [](const QList<Document>& documents) {
        QList<QUuid> result;
        for (const Document& document : documents)
            result.append(document.id);
        return result;
    };
    // The refused figures must do no harm either: that object has to give the same answers as the
    // one that was handed none.
    for (const Reports* r : { &read, &stale }) {
        EXPECT_EQ(r->outstanding(), added.outstanding());
        EXPECT_EQ(ids(r->overdue()), ids(added.overdue()));
        for (const FinancialYear& year : { FinancialYear { 2023, 4 }, FinancialYear { 2024, 4 } }) {
            for (IncomeBasis basis : allCases<IncomeBasis>()) {
                EXPECT_EQ(r->income(Period::fy(year), basis), added.income(Period::fy(year), basis));
                const QList<MonthRow> months = r->months(year, basis);
                const QList<MonthRow> expected = added.months(year, basis);
                // Stops the test on a length mismatch, since the loop below indexes both lists by
                // the same position.
                ASSERT_EQ(months.size(), expected.size());
                for (qsizetype i = 0; i < months.size(); ++i)
                    EXPECT_EQ(months.at(i).income, expected.at(i).income);
            }
        }
    }
    // Makes sure the generated books really hold open and overdue invoices, so the equalities
    // above compare more than empty results.
    EXPECT_NE(added.outstanding(), 0);
    EXPECT_FALSE(added.overdue().isEmpty());
}

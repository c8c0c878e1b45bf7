#include "ModelTestSupport.h"

#include "AppModel/BookFigures.h"
#include "AppModel/OpenBooks.h"
#include "Reports/Reports.h"
#include "VorraCore/Reports/ReportsTestSupport.h"

using namespace ReportsTest;

namespace {

const Day kJune15 { 2025, 6, 15 };

} // namespace

TEST(MonthFigures, FromTheReports)
{
    const Library lib = june2025Books(TaxRegime::gstIndia);
    const MonthFigures june = MonthFigures::of(Reports(lib, kJune15), { 2025, 6, 1 });
    EXPECT_EQ(june.cameIn, 1000000); // the taxable share of what was received
    EXPECT_EQ(june.billed, 1500000);
    EXPECT_EQ(june.wentOut, 150000);
    EXPECT_EQ(june.tax, 270000 - 27000); // output GST less the input claimed
    EXPECT_EQ(june.expenseCount, 2);
    EXPECT_EQ(june.kept(), 1000000 - 150000); // both already net of tax

    // Without a tax charged, nothing is set aside whatever the summary says.
    for (TaxRegime regime : { TaxRegime::gstComposition, TaxRegime::none })
        EXPECT_EQ(MonthFigures::of(Reports(june2025Books(regime), kJune15), { 2025, 6, 1 }).tax, 0);
    // More claimable than collected: nothing set aside either.
    Library claims = books();
    addExpense(claims, { 2025, 6, 3 }, 118000, 18000);
    EXPECT_EQ(MonthFigures::of(Reports(claims, kJune15), { 2025, 6, 1 }).tax, 0);
}

class BookFiguresTest : public ModelTest { };

// The model's figures of a month, asked by any of its days, are those of the books as they are now:
// kept while the books stay as they are, worked out again once they change.
TEST_F(BookFiguresTest, MonthFiguresFollowTheBooks)
{
    m_model->books().setLib(june2025Books(TaxRegime::gstIndia));
    BookFigures& figures = m_model->bookFigures();
    const auto fromTheReports = [this] {
        return MonthFigures::of(Reports(m_model->books().lib(), kJune15), { 2025, 6, 1 });
    };
    EXPECT_EQ(figures.month({ 2025, 6, 20 }, kJune15), fromTheReports());
    EXPECT_EQ(figures.month({ 2025, 6, 1 }, kJune15).expenseCount, 2);
    EXPECT_EQ(figures.month({ 2025, 5, 31 }, kJune15).expenseCount, 1);

    m_model->books().changeLib([](Library& lib) { addExpense(lib, { 2025, 6, 8 }, 23600, 3600); });
    EXPECT_EQ(figures.month({ 2025, 6, 20 }, kJune15).expenseCount, 3);
    EXPECT_EQ(figures.month({ 2025, 6, 20 }, kJune15), fromTheReports());
    m_model->books().changeLib([](Library& lib) { lib.documents[1].state = DocState::void_; });
    EXPECT_EQ(figures.month({ 2025, 6, 20 }, kJune15).billed, 1000000);
}

// What a client was billed and owes in the home currency: its issued invoices alone, each converted
// at its own rate, payments and TDS taken off what is owed; what its projects spent and whether it
// has expenses to bill. Each follows the books through a payment, an expense billed and a change
// of the home currency.
TEST_F(BookFiguresTest, ClientFiguresFollowTheBooks)
{
    Library lib = books();
    const QUuid acme = addClient(lib, u"Acme"_s).id;
    const QUuid quiet = addClient(lib, u"Quiet"_s).id;
    addDoc(lib,
        { .issued = { 2025, 6, 2 },
            .lines = { line(1000000, 1800) },
            .clientID = acme,
            .payments = { paid({ 2025, 6, 10 }, 500000, 100000) } });
    addDoc(lib,
        { .issued = { 2025, 6, 3 },
            .lines = { line(10000, 0) },
            .clientID = acme,
            .currency = u"USD"_s,
            .rateMicros = 83'000'000 });
    addDoc(lib, { .state = DocState::draft, .lines = { line(50000, 0) }, .clientID = acme });
    addDoc(lib, { .state = DocState::void_, .lines = { line(70000, 0) }, .clientID = acme });
    addDoc(lib, { .kind = DocKind::estimate, .lines = { line(90000, 0) }, .clientID = acme });
    lib.projects.append(Project(u"Shopfront"_s, acme));
    const QUuid shopfront = lib.projects.last().id;
    Expense& paint = addExpense(lib, { 2025, 6, 4 }, 25000);
    paint.projectID = shopfront;
    paint.clientID = acme;
    paint.billable = true;
    const QUuid paintID = paint.id;
    m_model->books().setLib(lib);

    ClientFiguresCache& clients = m_model->bookFigures().clients();
    const auto figuresOf = [&](const QUuid& client) { return clients.figures(m_model->books().lib(), client); };
    EXPECT_EQ(figuresOf(acme), (ClientFigures { 1000000 + 830000, 1180000 - 600000 + 830000, 2 }));
    EXPECT_EQ(figuresOf(quiet), ClientFigures());
    EXPECT_EQ(clients.spent(m_model->books().lib(), shopfront), 25000);
    EXPECT_TRUE(clients.hasUnbilled(m_model->books().lib(), acme));
    EXPECT_FALSE(clients.hasUnbilled(m_model->books().lib(), quiet));

    m_model->books().changeLib([](Library& books) {
        books.documents[0].payments.append(paid({ 2025, 6, 12 }, 580000));
    });
    EXPECT_EQ(figuresOf(acme).owed, 830000);
    m_model->books().changeLib([&](Library& books) {
        for (Expense& expense : books.expenses) {
            if (expense.id == paintID) {
                expense.amount = 30000;
                expense.rebilledInvoiceID = books.documents.at(0).id;
            }
        }
    });
    EXPECT_EQ(clients.spent(m_model->books().lib(), shopfront), 30000);
    EXPECT_FALSE(clients.hasUnbilled(m_model->books().lib(), acme));
    // In dollars, the dollar invoice counts as it stands and the rupee one at its rate of one.
    m_model->books().changeLib([](Library& books) { books.business.homeCurrency = u"USD"_s; });
    EXPECT_EQ(figuresOf(acme).billed, 1000000 + 10000);
}

// The rail's counts of expenses without an amount and of open bank lines are kept from one state of
// the books to the next; after each change they are those counted afresh.
TEST_F(BookFiguresTest, RailCountsFollowEachChange)
{
    Library lib = books();
    for (qint64 i = 0; i < 2000; ++i) {
        addExpense(lib, { 2025, 6, 1 + i % 28 }, i % 3 == 0 || (i >= 1300 && i < 1500) ? 0 : 1000 + i);
        lib.transactions.append(BankTransaction({ 2025, 6, 1 + i % 28 }, u"Line"_s, -1000 - i));
        lib.transactions.last().ignored = i % 4 == 0;
    }
    m_model->books().setLib(lib);
    BookFigures& figures = m_model->bookFigures();

    const struct {
        const char* change;
        std::function<void(Library&)> apply;
    } changes[] = {
        { "one added without an amount",
            [](Library& books) {
                addExpense(books, { 2025, 7, 1 }, 0);
            } },
        { "one added with an amount",
            [](Library& books) {
                addExpense(books, { 2025, 7, 1 }, 500);
            } },
        { "an amount given", [](Library& books) { books.expenses[300].amount = 700; } },
        { "an amount taken away", [](Library& books) { books.expenses[301].amount = 0; } },
        { "another field", [](Library& books) { books.expenses[302].vendor = u"Renamed"_s; } },
        { "one without an amount removed", [](Library& books) { books.expenses.removeAt(3); } },
        { "one put in the middle without an amount",
            [](Library& books) { books.expenses.insert(400, Expense(Day(2025, 7, 2))); } },
        { "amounts taken away in two places",
            [](Library& books) {
                books.expenses[10].amount = 0;
                books.expenses[1650].amount = 0;
            } },
        { "a hundred removed and amounts taken away further on",
            [](Library& books) {
                books.expenses.remove(0, 100);
                for (qsizetype i = 1400; i < 1420; ++i)
                    books.expenses[i].amount = 0;
            } },
        { "a bank line matched", [](Library& books) { books.transactions[201].expenseID = books.expenses.at(0).id; } },
        { "a bank line set aside, one added",
            [](Library& books) {
                books.transactions[1202].ignored = true;
                books.transactions.append(BankTransaction({ 2025, 7, 1 }, u"New"_s, 100));
            } },
        { "an open bank line removed", [](Library& books) { books.transactions.removeAt(1); } },
        { "everything read again",
            [](Library& books) {
                books.expenses = RecordList(books.expenses.toList());
                books.transactions = RecordList(books.transactions.toList());
            } },
        { "every amount taken away",
            [](Library& books) {
                for (Expense& expense : books.expenses)
                    expense.amount = 0;
            } },
        { "all removed",
            [](Library& books) {
                books.expenses.clear();
                books.transactions.clear();
            } },
        { "one added to none",
            [](Library& books) {
                addExpense(books, { 2025, 7, 1 }, 0);
            } },
    };
    EXPECT_EQ(figures.expensesWithoutAmount(), BookFigures::expensesWithoutAmount(lib.expenses));
    EXPECT_EQ(figures.openBankLines(), BookFigures::openBankLines(lib.transactions));
    for (const auto& change : changes) {
        m_model->books().changeLib(change.apply);
        const Library& now = m_model->books().lib();
        EXPECT_EQ(figures.expensesWithoutAmount(), BookFigures::expensesWithoutAmount(now.expenses)) << change.change;
        EXPECT_EQ(figures.openBankLines(), BookFigures::openBankLines(now.transactions)) << change.change;
    }
}

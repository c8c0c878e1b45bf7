#include "ExpenseTestSupport.h"

#include "AppModel/ExpenseList.h"
#include "support/Patience.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QStringList vendors(const ExpenseRows& expenses)
{
    QStringList names;
    for (const Expense& expense : expenses)
        names.append(expense.vendor);
    return names;
}

// Books of a few expenses that the search and filter cases below tell apart.
Library searchBooks()
{
    Library lib;
    Category hotels(u"Hotels"_s, u"bed.double"_s, u"336699"_s, true);
    lib.categories.append(hotels);
    Category gone(u"Gone category"_s, u"trash"_s, u"000000"_s, true);

    Expense taxi = expenseOf(u"CITY TAXI CO"_s, Day(2025, 6, 3), 123450);
    Expense yen = expenseOf(u"Sakura"_s, Day(2025, 5, 20), 1234);
    yen.currency = u"JPY"_s;
    Expense rupees = expenseOf(u"Rupee shop"_s, Day(2025, 5, 19), 123400);
    Expense refund = expenseOf(u"Refund"_s, Day(2025, 5, 18), -1200);
    Expense stay = expenseOf(u"Taj"_s, Day(2025, 4, 2), 500000);
    stay.categoryID = hotels.id;
    stay.billable = true;
    Expense hotelNote = expenseOf(u"Airline"_s, Day(2025, 4, 1), 700000);
    hotelNote.notes = u"Booked the Hotel too"_s;
    Expense orphan = expenseOf(u"Orphan"_s, Day(2025, 3, 1), 100);
    orphan.categoryID = gone.id;
    Expense cafe = expenseOf(u"Caf\u00E9 Noir"_s, Day(2025, 2, 1), 100); // composed é
    for (const Expense& expense : { taxi, yen, rupees, refund, stay, hotelNote, orphan, cafe })
        lib.expenses.append(expense);
    return lib;
}

// A name spelled with a joiner the script draws (the chillu of «മോഹന്‍») and one stored without the
// non-joiner it is often typed with (Persian «علی‌رضا»).
const QString kChillu = u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D\u0D32\u0D3E\u0D32\u0D4D Stores"_s;
const QString kPersian = u"\u0639\u0644\u06CC\u0631\u0636\u0627 Traders"_s;
} // namespace

TEST_F(ModelTest, ExpenseSearchFindsVendorNotesCategoryAndPlainAmount)
{
    m_model->books().setLib(searchBooks());
    const struct {
        QString search;
        QStringList found;
    } cases[] = {
        { u" \t "_s,
            { u"CITY TAXI CO"_s, u"Sakura"_s, u"Rupee shop"_s, u"Refund"_s, u"Taj"_s, u"Airline"_s, u"Orphan"_s,
                u"Caf\u00E9 Noir"_s } },
        { u"Taxi"_s, { u"CITY TAXI CO"_s } },
        { u"  taxi\t"_s, { u"CITY TAXI CO"_s } },
        { u"1234.5"_s, { u"CITY TAXI CO"_s } },
        { u"1,234"_s, {} },
        { u"1234"_s, { u"CITY TAXI CO"_s, u"Sakura"_s, u"Rupee shop"_s } },
        { u"-12"_s, { u"Refund"_s } },
        { u"hotel"_s, { u"Taj"_s, u"Airline"_s } },
        { u"gone category"_s, {} },
        { u"cafe\u0301"_s, { u"Caf\u00E9 Noir"_s } }, // decomposed é finds the composed one
        { u"cafe"_s, {} },
        { u"\u00C9 N"_s, { u"Caf\u00E9 Noir"_s } },
    };
    for (const auto& row : cases) {
        m_model->screenState().setExpenseSearch(row.search);
        EXPECT_EQ(vendors(m_model->sortedExpenses()), row.found) << row.search.toStdString();
    }
}

// What no one sees is left out of both the search and the texts searched: a name is found however its
// joiners, marks of direction and other unseen characters were typed, on either side.
TEST_F(ModelTest, ExpenseSearchFindsANameHoweverItsUnseenCharactersWereTyped)
{
    Library books = searchBooks();
    books.expenses.append(expenseOf(kChillu, Day(2025, 1, 2), 100));
    books.expenses.append(expenseOf(kPersian, Day(2025, 1, 1), 100));
    m_model->books().setLib(books);
    ASSERT_EQ(m_model->books().lib().expenses.at(8).vendor, kChillu); // the books keep the joiner that draws
    const struct {
        QString search;
        QStringList found;
    } cases[] = {
        { u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u0D32\u0D3E\u0D32\u0D4D"_s, { kChillu } },
        { u"\u0D39\u0D28\u0D4D\u200D\u0D32"_s, { kChillu } },
        { u"\u0639\u0644\u06CC\u200C\u0631\u0636\u0627"_s, { kPersian } },
        { u"\u0639\u0644\u06CC\u0631\u0636\u0627 tr"_s, { kPersian } }, { u"ta\u200Bxi"_s, { u"CITY TAXI CO"_s } },
        { u"\u202Etaxi\u202C co\uFEFF"_s, { u"CITY TAXI CO"_s } }, { u"caf\u00AD\u00E9"_s, { u"Caf\u00E9 Noir"_s } },
        { u"cafe\u200D\u0301"_s, { u"Caf\u00E9 Noir"_s } }, // the accent still composes with its letter
        { u"\u200B"_s, vendors(m_model->sortedExpenses()) }, // nothing seen: nothing to look for
    };
    for (const auto& row : cases) {
        m_model->screenState().setExpenseSearch(row.search);
        EXPECT_EQ(vendors(m_model->sortedExpenses()), row.found) << row.search.toStdString();
    }
}

TEST_F(ModelTest, ExpenseFiltersApplyWithTheSearch)
{
    Library lib;
    Expense billable = expenseOf(u"Hotel Billable"_s, Day(2025, 6, 1), 100);
    billable.billable = true;
    billable.rebilledInvoiceID = QUuid::createUuid();
    Expense plainHotel = expenseOf(u"Hotel Plain"_s, Day(2025, 6, 2), 100);
    Expense trip = expenseOf(u"Trip"_s, Day(2025, 6, 3), 100);
    trip.kind = ExpenseKind::mileage;
    Expense filed = expenseOf(u"Filed"_s, Day(2024, 6, 15), 100);
    filed.attachments.append(Attachment(u"Receipts/2024-06/x.pdf"_s, u"x.pdf"_s));
    Expense lastYear = expenseOf(u"Last year"_s, Day(2024, 6, 15), 100);
    Expense firstOfMonth = expenseOf(u"First"_s, Day(2025, 6, 1), 100);
    for (const Expense& expense : { billable, plainHotel, trip, filed, lastYear, firstOfMonth })
        lib.expenses.append(expense);
    m_model->books().setLib(lib);

    const struct {
        ExpenseFilter filter;
        QString search;
        QStringList found;
    } cases[] = {
        { ExpenseFilter::billable, {}, { u"Hotel Billable"_s } },
        { ExpenseFilter::noReceipt, {}, { u"Hotel Plain"_s, u"Hotel Billable"_s, u"First"_s, u"Last year"_s } },
        { ExpenseFilter::thisMonth, {}, { u"Trip"_s, u"Hotel Plain"_s, u"Hotel Billable"_s, u"First"_s } },
        { ExpenseFilter::billable, u"hotel"_s, { u"Hotel Billable"_s } },
        { ExpenseFilter::all, u"hotel"_s, { u"Hotel Plain"_s, u"Hotel Billable"_s } },
    };
    for (const auto& row : cases) {
        m_model->screenState().setExpenseFilter(row.filter);
        m_model->screenState().setExpenseSearch(row.search);
        EXPECT_EQ(vendors(m_model->sortedExpenses()), row.found) << ExpenseFilters::rawValue(row.filter).toStdString();
    }

    m_model->books().setLib(Library());
    for (const ExpenseFilter filter : ExpenseFilters::all()) {
        m_model->screenState().setExpenseFilter(filter);
        EXPECT_TRUE(m_model->sortedExpenses().isEmpty());
    }
}

TEST_F(ModelTest, ExpensesAreNewestFirstThenLatestMadeThenInLibraryOrder)
{
    Library lib;
    lib.expenses.append(expenseOf(u"A same moment"_s, Day(2025, 6, 1), 1, 10));
    lib.expenses.append(expenseOf(u"Older day"_s, Day(2025, 5, 31), 1, 99));
    lib.expenses.append(expenseOf(u"Made later"_s, Day(2025, 6, 1), 1, 20));
    lib.expenses.append(expenseOf(u"B same moment"_s, Day(2025, 6, 1), 1, 10));
    lib.expenses.append(expenseOf(u"Newer day"_s, Day(2025, 6, 2), 1, 0));
    m_model->books().setLib(lib);
    EXPECT_EQ(vendors(m_model->sortedExpenses()),
        (QStringList { u"Newer day"_s, u"Made later"_s, u"A same moment"_s, u"B same moment"_s, u"Older day"_s }));
}

namespace {
// After each change, with and without a search, the model's list is the one worked out afresh.
void expectListAsWorkedOutAfresh(AppModel& model, qsizetype change)
{
    for (const QString& search : { u"hotel"_s, QString() }) {
        model.screenState().setExpenseSearch(search);
        ExpenseList fresh;
        EXPECT_EQ(
            vendors(model.sortedExpenses()), vendors(fresh.sorted(model.books().lib(), 0, ExpenseFilter::all, search)))
            << "change " << change;
    }
}
} // namespace

TEST_F(ModelTest, BooksReadComeWithTheirListAndItFollowsLaterChanges)
{
    // The list worked out with the books as they are read (on the worker at launch, at once when
    // they are opened in one step) is taken as that of the books once they are in, and then kept up
    // to date like any other.
    LibraryStore(libraryPath()).save(searchBooks());
    for (const bool inBackground : { true, false }) {
        SCOPED_TRACE(inBackground ? "read in the background" : "opened in one step");
        if (inBackground) {
            bool loaded = false;
            m_model->loadInBackground([&] { loaded = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, kPatientMs));
        } else {
            m_model->load();
        }
        const QList<std::function<void(Library&)>> changes = {
            [](Library&) {},
            [](Library& lib) { lib.expenses[0].vendor = u"Hotel Taxi"_s; },
            [](Library& lib) { lib.expenses.removeAt(1); },
            [](Library& lib) { lib.categories.last().name = u"Lodging"_s; },
        };
        for (qsizetype i = 0; i < changes.size(); ++i) {
            m_model->books().changeLib(changes[i]);
            expectListAsWorkedOutAfresh(*m_model, i);
        }
    }
}

TEST_F(ModelTest, ExpenseListFollowsEveryChangeOfTheBooks)
{
    // The order and the searched texts are kept between states of the books; each kind of change
    // must reach them.
    m_model->books().setLib(searchBooks());
    m_model->screenState().setExpenseSearch(u"hotel"_s);
    ASSERT_EQ(m_model->sortedExpenses().size(), 2);

    const QList<std::function<void(Library&)>> changes = {
        [](Library& lib) { lib.expenses[0].vendor = u"Hotel Taxi"_s; }, // an edit
        [](Library& lib) { lib.expenses.removeAt(1); }, // a delete
        [](Library& lib) { lib.expenses.insert(1, expenseOf(u"Inserted hotel"_s, Day(2025, 1, 1), 5)); },
        [](Library& lib) { lib.expenses.append(expenseOf(u"Appended hotel"_s, Day(2025, 1, 2), 5)); },
        [](Library& lib) { lib.categories.last().name = u"Lodging"_s; }, // a renamed category
        [](Library& lib) { lib.expenses[2].amount = 999; },
        [](Library& lib) { lib.expenses[3].date = Day(2026, 1, 1); }, // moves to the top
        [](Library& lib) { lib.expenses[4].createdAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC); },
        [](Library& lib) { lib.expenses.removeAt(lib.expenses.size() - 1); },
    };
    for (qsizetype i = 0; i < changes.size(); ++i) {
        m_model->books().changeLib(changes[i]);
        expectListAsWorkedOutAfresh(*m_model, i);
    }
    m_model->screenState().setExpenseSearch(u"hotel"_s);
    EXPECT_EQ(vendors(m_model->sortedExpenses()), (QStringList { u"Hotel Taxi"_s, u"Airline"_s, u"Inserted hotel"_s }));
}

TEST_F(ModelTest, TypingOnFindsWhatAFreshSearchFinds)
{
    // A key typed on is looked for only among the expenses the shorter key found; each step must
    // find what a list worked out afresh finds, whether the text grew, shrank, changed within or the
    // books changed between two keys.
    m_model->books().setLib(searchBooks());
    const struct {
        QString search;
        std::function<void(Library&)> change;
    } steps[] = {
        { u"h"_s, {} },
        { u"ho"_s, {} },
        { u"hot"_s, {} },
        { u"hotel"_s, {} },
        { u"hote"_s, {} }, // a character deleted finds more again
        { u"hotel"_s, [](Library& lib) { lib.expenses[0].vendor = u"Hotel Taxi"_s; } },
        { u"hotel t"_s, {} },
        { u"hotel ta"_s, [](Library& lib) { lib.expenses.removeAt(0); } },
        { u"1"_s, {} },
        { u"12"_s, [](Library& lib) { lib.expenses[1].amount = 129900; } },
        { u"123"_s, {} },
        { u"x123"_s, {} }, // grew at the front
        { u"caf"_s, {} },
        { u"cafe\u0301"_s, {} }, // composes into a key that does not hold the last one
        { u"caf\u00E9 n"_s, [](Library& lib) { lib.categories.first().name = u"Caf\u00E9 nights"_s; } },
        { u"caf\u00E9 ni"_s, {} },
        { u"a"_s, {} },
        { u"ab"_s, {} },
        { u"a"_s, {} },
    };
    for (const auto& step : steps) {
        if (step.change)
            m_model->books().changeLib(step.change);
        m_model->screenState().setExpenseSearch(step.search);
        ExpenseList fresh;
        EXPECT_EQ(vendors(m_model->sortedExpenses()),
            vendors(fresh.sorted(m_model->books().lib(), 0, ExpenseFilter::all, step.search)))
            << step.search.toStdString();
    }
}

namespace {
// Books of a few blocks of expenses, many on one day and some made at one moment, so that ties in
// the order fall to the books' order.
Library expensesOverAFewBlocks()
{
    Library lib;
    for (qint64 i = 0; i < 900; ++i)
        lib.expenses.append(expenseOf(u"Expense %1"_s.arg(i), Day(2025, 1 + i % 12, 1 + i % 5), 100, i % 3));
    return lib;
}

// The expense's key in the order given to another.
void takeOrderOf(Expense& expense, const Expense& other)
{
    expense.date = other.date;
    expense.createdAt = other.createdAt;
}
} // namespace

TEST(ExpenseOrder, FollowsEachChangeAsASortAfreshOrdersIt)
{
    // One list follows the books through every kind of change; after each, its order and what it
    // finds are those a list made for those books alone gives.
    Library lib = expensesOverAFewBlocks();
    const struct {
        const char* change;
        std::function<void(RecordList<Expense>&)> apply;
    } changes[] = {
        { "one added at the end, the newest",
            [](RecordList<Expense>& expenses) { expenses.append(expenseOf(u"New"_s, Day(2026, 1, 1), 5)); } },
        { "one added at the end, in the past",
            [](RecordList<Expense>& expenses) { expenses.append(expenseOf(u"Late"_s, Day(2025, 6, 3), 5, 1)); } },
        { "a date moved forward", [](RecordList<Expense>& expenses) { expenses[300].date = Day(2025, 11, 30); } },
        { "a date moved back", [](RecordList<Expense>& expenses) { expenses[10].date = Day(2024, 12, 1); } },
        { "made at another moment",
            [](RecordList<Expense>& expenses) {
                expenses[620].createdAt = QDateTime::fromSecsSinceEpoch(1, Qt::UTC);
            } },
        { "another field", [](RecordList<Expense>& expenses) { expenses[500].vendor = u"Renamed"_s; } },
        { "a vendor searched for renamed", [](RecordList<Expense>& expenses) { expenses[100].vendor = u"Other"_s; } },
        { "two dates in two blocks",
            [](RecordList<Expense>& expenses) {
                expenses[40].date = Day(2025, 3, 2);
                expenses[700].date = Day(2025, 3, 2);
            } },
        { "a date edited and one added",
            [](RecordList<Expense>& expenses) {
                expenses[260].date = Day(2023, 1, 1);
                expenses.append(expenseOf(u"Added"_s, Day(2025, 2, 2), 5, 2));
            } },
        { "one put in the middle",
            [](RecordList<Expense>& expenses) { expenses.insert(350, expenseOf(u"Inserted"_s, Day(2025, 4, 3), 5)); } },
        { "one removed from the middle", [](RecordList<Expense>& expenses) { expenses.removeAt(100); } },
        { "one put in and one removed before it",
            [](RecordList<Expense>& expenses) {
                expenses.insert(800, expenseOf(u"Inserted later"_s, Day(2025, 9, 1), 5));
                expenses.removeAt(20);
            } },
        { "the last removed", [](RecordList<Expense>& expenses) { expenses.removeLast(); } },
        { "one added with the key of another",
            [](RecordList<Expense>& expenses) {
                Expense twin = expenseOf(u"Twin"_s, {}, 5);
                takeOrderOf(twin, expenses[5]);
                expenses.append(twin);
            } },
        { "one given the key of its neighbour",
            [](RecordList<Expense>& expenses) { takeOrderOf(expenses[401], expenses[402]); } },
        { "one given the key of one before it",
            [](RecordList<Expense>& expenses) { takeOrderOf(expenses[610], expenses[30]); } },
        { "one of two equal neighbours removed", [](RecordList<Expense>& expenses) { expenses.removeAt(401); } },
        { "a copy of one put in beside it, the same id",
            [](RecordList<Expense>& expenses) { expenses.insert(451, expenses[450]); } },
        { "a copy of one added at the end, the same id",
            [](RecordList<Expense>& expenses) { expenses.append(expenses[12]); } },
        { "a date of one of two with one id",
            [](RecordList<Expense>& expenses) { expenses[451].date = Day(2025, 1, 9); } },
        { "many dates",
            [](RecordList<Expense>& expenses) {
                for (qsizetype i = 0; i < expenses.size(); i += 7)
                    expenses[i].date = expenses[i].date.addingDays(i % 3 - 1);
            } },
        { "every expense read again", [](RecordList<Expense>& expenses) { expenses = RecordList(expenses.toList()); } },
        { "all removed", [](RecordList<Expense>& expenses) { expenses.clear(); } },
        { "one added to none",
            [](RecordList<Expense>& expenses) { expenses.append(expenseOf(u"Only"_s, Day(2025, 1, 1), 5)); } },
    };
    ExpenseList list;
    quint64 revision = 1;
    ASSERT_EQ(list.sorted(lib, revision, ExpenseFilter::all, {}).indices(),
        ExpenseList().sorted(lib, 0, ExpenseFilter::all, {}).indices());
    // Every other list is held to the end, as a screen holds what it shows: the room of lists let go
    // is written again, never that of a list still held.
    QList<std::pair<ExpenseRows, QList<qsizetype>>> held;
    for (const auto& change : changes) {
        change.apply(lib.expenses);
        const ExpenseRows rows = list.sorted(lib, ++revision, ExpenseFilter::all, {});
        EXPECT_EQ(rows.indices(), ExpenseList().sorted(lib, 0, ExpenseFilter::all, {}).indices()) << change.change;
        // A search kept while the books change finds what a fresh one finds.
        EXPECT_EQ(list.sorted(lib, revision, ExpenseFilter::all, u"expense 1"_s).indices(),
            ExpenseList().sorted(lib, 0, ExpenseFilter::all, u"expense 1"_s).indices())
            << change.change;
        if (revision % 2 == 0)
            held.append({ rows, QList<qsizetype>(rows.indices().cbegin(), rows.indices().cend()) });
    }
    for (const auto& [rows, asGiven] : held)
        EXPECT_EQ(rows.indices(), asGiven);
}

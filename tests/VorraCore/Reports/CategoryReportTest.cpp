/*
 * Checks how Reports groups the expenses of a period by category. Each case fills a library
 * through inCategory, asks byCategory for June and compares whole rows: name, symbol, colour,
 * amount and number of expenses. Rows are matched by category ID, ordered by falling amount, and
 * hold costs in the home currency.
 */
#include "ReportsTestSupport.h"

using namespace ReportsTest;

namespace {

// Returns the stored expense itself, so a case can go on to set its currency and rate in the
// library.
Expense& inCategory(Library& library, const std::optional<QUuid>& category, qint64 amount, qint64 tax = 0,
    bool claimTax = true, const Day& day = { 2024, 6, 10 })
{
    Expense& expense = addExpense(library, day, amount, tax, claimTax);
    expense.categoryID = category;
    return expense;
}

} // namespace

TEST(CategoryReport, RowsPerCategoryLargestFirst)
{
    Library library = books();
    library.categories = { Category(u"Travel"_s, u"car"_s, u"3366AA"_s, true),
        Category(u"Software"_s, u"desktopcomputer"_s, u"AA3366"_s, true),
        Category(u"Unused"_s, u"tray"_s, u"000000"_s, true) };
    const QUuid travel = library.categories.at(0).id;
    const QUuid software = library.categories.at(1).id;
    const QUuid deleted = QUuid::createUuid();

    inCategory(library, travel, 118000, 18000, true); // costs 100000
    inCategory(library, software, 118000, 18000, false); // costs 118000
    inCategory(library, travel, 118000, 18000, false);
    Expense& usd = inCategory(library, software, 5000); // 50.00 dollars at 83.25
    usd.currency = u"USD"_s;
    usd.rateMicros = 83'250'000;
    inCategory(library, std::nullopt, 300);
    inCategory(library, deleted, 300);
    inCategory(library, std::nullopt, -100); // a refund lowers its row and still counts
    inCategory(library, travel, 999999, 0, true, { 2024, 7, 1 }); // outside the period
    library.categories[0].name = u"Trips"_s; // shown with its current name

    const QList<CategoryRow> rows = reports(library).byCategory(kJune);
    // Travel is 100000 + 118000 = 218000. A deleted category and no category share a name but keep
    // separate rows: 300 for the first, and 300 - 100 = 200 from two expenses for the second.
    const QList<CategoryRow> expected = {
        { software, u"Software"_s, u"desktopcomputer"_s, u"AA3366"_s, 118000 + 416250, 2 },
        { travel, u"Trips"_s, u"car"_s, u"3366AA"_s, 218000, 2 },
        { deleted, u"Uncategorised"_s, u"questionmark"_s, u"8A8174"_s, 300, 1 },
        { std::nullopt, u"Uncategorised"_s, u"questionmark"_s, u"8A8174"_s, 200, 2 },
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(2).id(), deleted.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(rows.at(3).id(), u"none"_s);
    // A month without expenses gives no rows at all, not rows of zero.
    EXPECT_TRUE(reports(library).byCategory(Period::month({ 2024, 8, 1 })).isEmpty());
}

TEST(CategoryReport, EqualAmountsKeepTheOrderTheyFirstCame)
{
    Library library = books();
    const QUuid a = library.categories.at(3).id;
    const QUuid b = library.categories.at(1).id;
    // a stands after b in the library but is used first, so the library's order would fail here. b
    // reaches the same 500 only as 200 + 300.
    inCategory(library, a, 500);
    inCategory(library, b, 200);
    inCategory(library, b, 300);
    const QList<CategoryRow> rows = reports(library).byCategory(kJune);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).categoryID, a);
    EXPECT_EQ(rows.at(1).categoryID, b);
    EXPECT_EQ(rows.at(1).amount, 500);
}

#include "ExpenseTestSupport.h"

#include "AppModel/ExpenseLookup.h"
#include "Models/Library.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Books of 1,000 expenses (several blocks of records), every one with an id of its own but the
// 700th, which has the id of the 300th.
Library booksWithATwiceUsedID()
{
    Library library;
    for (int i = 0; i < 1000; ++i)
        library.expenses.append(expenseOf(u"Vendor %1"_s.arg(i), Day(2025, 1, 1 + i % 28), 100 + i, i));
    library.expenses[700].id = library.expenses.at(300).id;
    return library;
}

} // namespace

// Brought up to date with each change of the books, the lookup finds what Library::expense finds:
// the first expense with the id, wherever the change left it.
TEST(ExpenseLookupTest, FindsTheFirstExpenseWithTheIdAfterEveryKindOfChange)
{
    const struct {
        const char* name;
        std::function<void(Library&)> change;
    } changes[] = {
        { "nothing", [](Library&) {} },
        { "one edited", [](Library& l) { l.expenses[10].vendor = u"Edited"_s; } },
        { "one appended", [](Library& l) { l.expenses.append(expenseOf(u"New"_s, Day(2025, 3, 1), 5, 9999)); } },
        { "one inserted early",
            [](Library& l) { l.expenses.insert(5, expenseOf(u"Early"_s, Day(2025, 3, 1), 5, 9998)); } },
        { "one removed early", [](Library& l) { l.expenses.removeAt(3); } },
        { "one inserted early and two removed late",
            [](Library& l) {
                l.expenses.insert(20, expenseOf(u"Early"_s, Day(2025, 3, 1), 5, 9997));
                l.expenses.remove(800, 2);
            } },
        { "the first of a twice-used id removed", [](Library& l) { l.expenses.removeAt(300); } },
        { "an id given to an earlier one", [](Library& l) { l.expenses[2].id = l.expenses.at(900).id; } },
        { "edits in many blocks",
            [](Library& l) {
                for (int i = 0; i < 1000; i += 7)
                    l.expenses[i].amount += 1;
            } },
        { "all replaced",
            [](Library& l) {
                l.expenses = RecordList<Expense>();
                l.expenses.append(expenseOf(u"Only"_s, Day(2025, 3, 1), 5, 1));
            } },
    };
    for (const auto& [name, change] : changes) {
        Library library = booksWithATwiceUsedID();
        ExpenseLookup lookup;
        const RecordList<Expense> before = library.expenses;
        // Asked once of the books before, so that the change is taken as a change.
        EXPECT_EQ(lookup.indexOf(library.expenses, before.at(0).id), 0) << name;
        change(library);
        // Every id of the books before and after, and one of neither.
        QList<QUuid> asked { QUuid::createUuid() };
        for (const Expense& expense : before)
            asked.append(expense.id);
        // Read through the constant books, as the program reads them: writable access would copy
        // every block, and the lookup would take all of them as changed.
        for (const Expense& expense : std::as_const(library.expenses))
            asked.append(expense.id);
        for (const QUuid& id : asked) {
            const std::optional<Expense> expected = library.expense(id);
            const qsizetype found = lookup.indexOf(library.expenses, id);
            ASSERT_EQ(found >= 0, expected.has_value()) << name;
            if (expected) {
                EXPECT_EQ(library.expenses.at(found), *expected) << name;
            }
            // The first with the id.
            for (qsizetype i = 0; i < found; ++i)
                ASSERT_NE(library.expenses.at(i).id, id) << name;
        }
    }
}

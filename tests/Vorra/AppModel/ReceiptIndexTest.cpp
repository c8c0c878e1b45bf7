/*
 * Compares the answers of ReceiptIndex with a plain pass through every expense, which is slow but
 * easy to trust as the expected result. The index is asked once about the books as they were, the
 * books are changed, and the same index is asked again, so that it has to bring itself up to date
 * instead of starting afresh. Paths are matched in their cleaned form, both as stored and as asked
 * for. A separate small test fixes which spellings count as the same file.
 */
#include "ExpenseTestSupport.h"

#include "AppModel/ReceiptIndex.h"
#include "Models/Library.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order of the holders is not part of what is compared. Duplicates stay in the list, so a
// holder named once too often still fails the comparison.
QList<QUuid> sorted(QList<QUuid> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The expenses that name each path, read through every one.
QHash<QString, QList<QUuid>> holdersReadThrough(const RecordList<Expense>& expenses)
{
    QHash<QString, QList<QUuid>> holders;
    for (const Expense& expense : expenses) {
        // An expense that names one file twice is listed twice under it, and the index is expected
        // to do the same.
        for (const Attachment& attachment : expense.attachments)
            holders[QDir::cleanPath(attachment.path)].append(expense.id);
    }
    return holders;
}

Attachment receipt(const QString& path)
{
    return Attachment(path, QFileInfo(path).fileName());
}

// Books of 1,000 expenses (several blocks of records): most with a receipt of their own, every
// tenth with two, every seventh with none, and the 600th naming the file of the 200th.
Library booksWithReceipts()
{
    Library library;
    for (int i = 0; i < 1000; ++i) {
        Expense expense = expenseOf(u"Vendor %1"_s.arg(i), Day(2025, 1, 1 + i % 28), 100 + i, i);
        // The two conditions are independent: 10 gets both files, 7 gets neither, and 70 gets the
        // picture alone.
        if (i % 7 != 0)
            expense.attachments.append(receipt(u"Receipts/2025-01/r%1.pdf"_s.arg(i)));
        if (i % 10 == 0)
            expense.attachments.append(receipt(u"Receipts/2025-01/r%1-2.jpg"_s.arg(i)));
        library.expenses.append(expense);
    }
    // The 200th has both r200.pdf and r200-2.jpg, so each of them now has two holders, while the
    // files the 600th had before are named by none.
    library.expenses[600].attachments = library.expenses.at(200).attachments;
    return library;
}

} // namespace

TEST(ReceiptIndexTest, AReceiptPathIsNamedHoweverItIsWritten)
{
    Expense cab(Day(2025, 6, 1));
    cab.attachments = { Attachment(u"Receipts/2025-06/2025-06-01-cab.pdf"_s, u"cab.pdf"_s) };
    Expense tea(Day(2025, 6, 2));
    // The second path is stored with a doubled slash and a "." in it, so the stored side has to be
    // cleaned too; the second row below does the same for the path asked about.
    tea.attachments = { Attachment(u"Receipts/2025-06/a.jpg"_s, u"a.jpg"_s),
        Attachment(u"Receipts//2025-06/./2025-06-02-tea.png"_s, u"tea.png"_s) };
    const RecordList<Expense> expenses { Expense(Day(2025, 6, 3)), cab, tea };

    const struct {
        QString path;
        std::optional<QUuid> holder;
    } cases[] = {
        { u"Receipts/2025-06/2025-06-01-cab.pdf"_s, cab.id },
        { u"./Receipts/2025-06//2025-06-01-cab.pdf"_s, cab.id },
        { u"Receipts/2025-06/2025-06-02-tea.png"_s, tea.id },
        { u"Receipts/2025-06/a.jpg"_s, tea.id },
        { u"Receipts/2025-06/2025-06-01-cab-2.pdf"_s, std::nullopt },
        { u"Receipts/2025-07/2025-06-01-cab.pdf"_s, std::nullopt },
        { u"Receipts/2025-06/cab.pdf"_s, std::nullopt }, // the end of a name that is named
        { u"Receipts/2025-06/2025-06-01-CAB.pdf"_s, std::nullopt },
        { u"Receipts/2025-06/A.jpg"_s, std::nullopt },
    };
    // One index answers all rows from the same unchanged list, so the later answers must not
    // depend on which path was asked first.
    ReceiptIndex index;
    for (const auto& row : cases) {
        EXPECT_EQ(index.holders(expenses, row.path), row.holder ? QList<QUuid> { *row.holder } : QList<QUuid>())
            << qPrintable(row.path);
    }
}

// Brought up to date with each change of the books, the index names the expenses that reading
// through every one finds, wherever the change left them.
TEST(ReceiptIndexTest, NamesTheHoldersOfEachFileAfterEveryKindOfChange)
{
    const struct {
        const char* name;
        std::function<void(Library&)> change;
    } changes[] = {
        { "nothing", [](Library&) {} },
        { "a receipt taken off one", [](Library& l) { l.expenses[11].attachments.clear(); } },
        { "a receipt added to one",
            [](Library& l) { l.expenses[14].attachments.append(receipt(u"Receipts/2025-02/new.pdf"_s)); } },
        { "a receipt given the name of another's",
            [](Library& l) { l.expenses[15].attachments = l.expenses.at(900).attachments; } },
        { "one deleted", [](Library& l) { l.expenses.removeAt(200); } },
        { "one deleted and put back", [](Library& l) { l.expenses.insert(300, l.expenses.takeAt(300)); } },
        { "one appended with a file named twice",
            [](Library& l) {
                // The two spellings clean to one path, so the new expense is expected twice among
                // the holders of x.pdf.
                Expense twice = expenseOf(u"New"_s, Day(2025, 3, 1), 5, 9999);
                twice.attachments = { receipt(u"Receipts/2025-03/x.pdf"_s), receipt(u"Receipts/2025-03//x.pdf"_s) };
                l.expenses.append(twice);
            } },
        { "one inserted early and two removed late",
            [](Library& l) {
                // Inserting at 5 moves every later expense one place on, so positions the index
                // remembers go stale. The file r1.pdf then has two holders, the expense at 1 and
                // this one.
                Expense early = expenseOf(u"Early"_s, Day(2025, 3, 1), 5, 9997);
                early.attachments = { receipt(u"Receipts/2025-01/r1.pdf"_s) };
                l.expenses.insert(5, early);
                l.expenses.remove(800, 2);
            } },
        { "receipts changed in many blocks",
            [](Library& l) {
                // Changes 143 expenses, from 1 to 995 in steps of seven, spread over the whole
                // list, so that updating a single stretch of it is not enough.
                for (int i = 1; i < 1000; i += 7)
                    l.expenses[i].attachments = { receipt(u"Receipts/2025-04/m%1.png"_s.arg(i)) };
            } },
        { "all replaced",
            [](Library& l) {
                Expense only = expenseOf(u"Only"_s, Day(2025, 3, 1), 5, 1);
                only.attachments = { receipt(u"Receipts/2025-01/r1.pdf"_s) };
                l.expenses = RecordList<Expense> { only };
            } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each change starts from new books and a new index, so that one row's result cannot hide
        // or cause a failure in the next.
        Library library = booksWithReceipts();
        ReceiptIndex index;
        // Keeps the list from before the change, because paths that no expense names any longer
        // can be found nowhere else; an entry left behind in the index shows up through them.
        const RecordList<Expense> before = library.expenses;
        // Asked once of the books before, so that the change is taken as a change.
        ASSERT_EQ(index.holders(library.expenses, u"Receipts/2025-01/r200.pdf"_s).size(), 2);
        change(library);
        // Every path of the books before and after, and one of neither.
        QStringList asked { u"Receipts/2025-01/none.pdf"_s };
        // The as_const gives both pointers the same type, without which the braced list would not
        // compile.
        for (const RecordList<Expense>* books : { &before, &std::as_const(library.expenses) }) {
            for (const Expense& expense : *books) {
                for (const Attachment& attachment : expense.attachments)
                    asked.append(attachment.path);
            }
        }
        const QHash<QString, QList<QUuid>> expected = holdersReadThrough(library.expenses);
        for (const QString& path : std::as_const(asked)) {
            // The index gets the path as written and the expected table the cleaned one. A path
            // that is not in the table gives an empty list, so files that lost their last holder
            // are checked as well.
            ASSERT_EQ(sorted(index.holders(library.expenses, path)), sorted(expected.value(QDir::cleanPath(path))))
                << qPrintable(path);
        }
    }
}

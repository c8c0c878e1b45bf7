#include "Models/Library.h"

#include <functional>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// A thousand expenses, one a day from 1 April 2024: four blocks.
RecordList<Expense> thousandExpenses()
{
    RecordList<Expense> list;
    for (int day = 0; day < 1000; ++day)
        list.append(Expense(Day(2024, 4, 1).addingDays(day)));
    return list;
}
} // namespace

TEST(RecordList, ChangingOneRecordOfACopyCopiesOnlyItsBlock)
{
    const RecordList<Expense> original = thousandExpenses();
    const RecordList<Expense> before = original;

    RecordList<Expense> copy = original;
    EXPECT_TRUE(copy.isSharedWith(original));
    copy[300].vendor = u"Changed"_s;

    EXPECT_EQ(original, before);
    EXPECT_TRUE(original[300].vendor.isEmpty());
    EXPECT_EQ(copy[300].vendor, u"Changed"_s);
    EXPECT_FALSE(copy.isSharedWith(original));
    // Records in other blocks are the very same records; the changed block is a copy.
    EXPECT_EQ(&std::as_const(copy).at(0), &std::as_const(original).at(0));
    EXPECT_EQ(&std::as_const(copy).at(999), &std::as_const(original).at(999));
    EXPECT_NE(&std::as_const(copy).at(301), &std::as_const(original).at(301));
}

TEST(RecordList, TakingARecordOutOfACopyCopiesOnlyItsBlock)
{
    const RecordList<Expense> original = thousandExpenses();
    const RecordList<Expense> before = original;

    RecordList<Expense> copy = original;
    const Expense taken = copy.takeAt(300);
    EXPECT_EQ(taken.date, Day(2024, 4, 1).addingDays(300));
    EXPECT_EQ(original, before);
    ASSERT_EQ(copy.size(), 999);
    EXPECT_EQ(&std::as_const(copy).at(0), &std::as_const(original).at(0));
    EXPECT_EQ(&std::as_const(copy).at(998), &std::as_const(original).at(999));
    EXPECT_EQ(copy.at(300).date, Day(2024, 4, 1).addingDays(301));

    // Put back at its place: again only that block is copied, and the lists are equal.
    copy.insert(300, taken);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(&std::as_const(copy).at(999), &std::as_const(original).at(999));
    EXPECT_EQ(&std::as_const(copy).at(255), &std::as_const(original).at(255));
}

namespace {

RecordList<int> numbers(int count)
{
    RecordList<int> list;
    for (int i = 0; i < count; ++i)
        list.append(i);
    return list;
}

// Runs every editing operation on the list and on a plain list holding the same numbers, and
// expects the same results after each.
void expectSameEditsAsAPlainList(RecordList<int> list)
{
    QList<int> plain(std::as_const(list).begin(), std::as_const(list).end());
    const std::pair<const char*, std::function<void(RecordList<int>&, QList<int>&)>> steps[] = {
        { "insert at the front", [](auto& l, auto& p) { l.insert(0, -1), p.insert(0, -1); } },
        { "insert across a block end", [](auto& l, auto& p) { l.insert(256, -2), p.insert(256, -2); } },
        { "remove at a block end", [](auto& l, auto& p) { l.removeAt(255), p.removeAt(255); } },
        { "remove a run", [](auto& l, auto& p) { l.remove(10, 300), p.remove(10, 300); } },
        { "append after removing", [](auto& l, auto& p) { l.append(-3), p.append(-3); } },
        { "insert many at one place",
            [](auto& l, auto& p) {
                for (int i = 0; i < 700; ++i)
                    l.insert(100, i), p.insert(100, i);
            } },
        { "remove more than a block", [](auto& l, auto& p) { l.remove(50, 600), p.remove(50, 600); } },
        { "remove to the end", [](auto& l, auto& p) { l.remove(l.size() - 40, 40), p.remove(p.size() - 40, 40); } },
        { "remove the even ones",
            [](auto& l, auto& p) {
                EXPECT_EQ(l.removeIf([](int v) { return v % 2 == 0; }), p.removeIf([](int v) { return v % 2 == 0; }));
            } },
        { "take the last", [](auto& l, auto& p) { EXPECT_EQ(l.takeLast(), p.takeLast()); } },
        { "sort descending",
            [](auto& l, auto& p) {
                std::sort(l.begin(), l.end(), std::greater<int>());
                std::sort(p.begin(), p.end(), std::greater<int>());
            } },
        { "erase a range",
            [](auto& l, auto& p) {
                l.erase(l.begin() + 5, l.begin() + 9);
                p.erase(p.begin() + 5, p.begin() + 9);
            } },
        { "change through iteration",
            [](auto& l, auto& p) {
                for (int& v : l)
                    v += 1000;
                for (int& v : p)
                    v += 1000;
            } },
        { "append past a block end",
            [](auto& l, auto& p) {
                for (int i = 0; i < 300; ++i)
                    l.append(i), p.append(i);
            } },
        { "shrink into the first block", [](auto& l, auto& p) { l.resize(100), p.resize(100); } },
        { "grow again", [](auto& l, auto& p) { l.resize(600), p.resize(600); } },
        { "clear", [](auto& l, auto& p) { l.clear(), p.clear(); } },
        { "append after clearing", [](auto& l, auto& p) { l.append(7), p.append(7); } },
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(list, plain);
        EXPECT_EQ(list.size(), plain.size());
        // Element by element: QList<int>'s own == hands memcmp a null pointer for an empty list.
        const QList<int> copied = list.toList();
        EXPECT_TRUE(std::equal(copied.cbegin(), copied.cend(), plain.cbegin(), plain.cend()));
        EXPECT_TRUE(list == plain);
        EXPECT_TRUE(list == RecordList<int>(plain));
        if (!plain.isEmpty()) {
            EXPECT_EQ(list.constFirst(), plain.constFirst());
            EXPECT_EQ(list.constLast(), plain.constLast());
            EXPECT_EQ(list.indexOf(plain.at(plain.size() / 2)), plain.indexOf(plain.at(plain.size() / 2)));
        }
    }
}

} // namespace

// Every editing operation gives the same list as a plain list given the same operations, also on a
// filtered list whose first block is short, and the list it was filtered from stays as it was.
TEST(RecordList, BehavesAsAPlainList)
{
    const RecordList<int> untouched = numbers(700);
    expectSameEditsAsAPlainList(untouched);
    EXPECT_EQ(untouched.size(), 700);
    EXPECT_EQ(untouched.toList(), QList<int>(untouched.begin(), untouched.end()));
    EXPECT_EQ(untouched.at(699), 699);

    const RecordList<int> source = numbers(1000);
    for (const int from : { 1, 100, 255 }) {
        SCOPED_TRACE(from);
        expectSameEditsAsAPlainList(source.filtered([from](int v) { return v >= from; }));
        EXPECT_TRUE(source == numbers(1000));
    }

    // Lists joined whole take each other's blocks, short ones included, and still behave as one.
    RecordList<int> joined = numbers(300);
    for (const int count : { 100, 0, 600 }) {
        RecordList<int> part;
        for (int i = 0; i < count; ++i)
            part.append(joined.size() + i);
        joined.append(std::move(part));
        EXPECT_TRUE(part.isEmpty());
    }
    EXPECT_TRUE(joined == numbers(1000));
    expectSameEditsAsAPlainList(joined);
    RecordList<int> intoEmpty;
    intoEmpty.append(numbers(10));
    EXPECT_TRUE(intoEmpty == numbers(10));
}

TEST(RecordList, FilteredKeepsOrderAndSharesWholeBlocksThatPass)
{
    const RecordList<int> list = numbers(1000);
    struct Row {
        const char* name;
        std::function<bool(int)> keep;
        QList<int> shared; // records that are the list's own
        QList<int> copied; // records that are copies
    };
    const Row rows[] = {
        { "all", [](int) { return true; }, { 0, 999 }, {} },
        { "from the third block on", [](int v) { return v >= 512; }, { 512, 999 }, {} },
        { "up to the middle of the third block", [](int v) { return v < 600; }, { 0, 511 }, { 512, 599 } },
        // The first records start a short first block; the whole blocks after them are shared.
        { "from the middle of the first block", [](int v) { return v >= 100; }, { 256, 767, 768, 999 }, { 100, 255 } },
        { "a period in the middle", [](int v) { return v >= 300 && v < 900; }, { 512, 767 }, { 300, 511, 768, 899 } },
        { "the odd ones", [](int v) { return v % 2 == 1; }, {}, { 1, 999 } },
        { "none", [](int) { return false; }, {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordList<int> filtered = list.filtered(row.keep);
        QList<int> expected;
        std::copy_if(list.begin(), list.end(), std::back_inserter(expected), row.keep);
        EXPECT_TRUE(filtered == expected);
        EXPECT_TRUE(filtered == RecordList<int>(expected));
        for (const int value : row.shared)
            EXPECT_EQ(&filtered.at(expected.indexOf(value)), &list.at(value)) << value;
        for (const int value : row.copied)
            EXPECT_NE(&filtered.at(expected.indexOf(value)), &list.at(value)) << value;
    }
    EXPECT_TRUE(list.filtered([](int) { return true; }).isSharedWith(list));

    // A result that shares the list's last, partial block grows without changing the list.
    RecordList<int> grown = list.filtered([](int v) { return v >= 768; });
    grown.append(-1);
    EXPECT_EQ(grown.size(), 233);
    EXPECT_EQ(grown.constLast(), -1);
    EXPECT_TRUE(list == numbers(1000));
}

// The stretches that differ cover every change and only the blocks it touched: the records between
// them are the very same records in both versions.
TEST(RecordList, DifferencesFromAnOlderVersionAreTheBlocksAnEditTouched)
{
    using Difference = RecordList<int>::Difference;
    const RecordList<int> older = numbers(1000);
    struct Row {
        const char* name;
        std::function<void(RecordList<int>&)> edit;
        QList<Difference> expected;
    };
    const Row rows[] = {
        { "nothing", [](RecordList<int>&) {}, {} },
        { "one record changed", [](RecordList<int>& l) { l[300] = -1; }, { { 256, 256, 256, 256 } } },
        { "one removed", [](RecordList<int>& l) { l.removeAt(300); }, { { 256, 256, 256, 255 } } },
        { "one inserted", [](RecordList<int>& l) { l.insert(300, -1); }, { { 256, 256, 256, 257 } } },
        { "one appended", [](RecordList<int>& l) { l.append(-1); }, { { 768, 232, 768, 233 } } },
        { "two far apart", [](RecordList<int>& l) { l[10] = l[900] = -1; },
            { { 0, 256, 0, 256 }, { 768, 232, 768, 232 } } },
        { "removed then changed after",
            [](RecordList<int>& l) {
                l.removeAt(0);
                l[600] = -1;
            },
            { { 0, 256, 0, 255 }, { 512, 256, 511, 256 } } },
        { "all removed", [](RecordList<int>& l) { l.clear(); }, { { 0, 1000, 0, 0 } } },
        { "made again", [](RecordList<int>& l) { l = numbers(1000); }, { { 0, 1000, 0, 1000 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordList<int> newer = older;
        row.edit(newer);
        const QList<Difference> differences = newer.differencesFrom(older);
        EXPECT_EQ(differences, row.expected);
        // Between the stretches the records are shared; replacing each stretch gives the newer list.
        QList<int> rebuilt;
        qsizetype oldAt = 0;
        for (const Difference& d : differences) {
            for (; oldAt < d.oldFrom; ++oldAt) {
                EXPECT_EQ(&newer.at(rebuilt.size()), &older.at(oldAt));
                rebuilt.append(older.at(oldAt));
            }
            for (qsizetype k = 0; k < d.newCount; ++k)
                rebuilt.append(newer.at(d.newFrom + k));
            oldAt += d.oldCount;
        }
        for (; oldAt < older.size(); ++oldAt)
            rebuilt.append(older.at(oldAt));
        EXPECT_TRUE(newer == rebuilt);
    }
}

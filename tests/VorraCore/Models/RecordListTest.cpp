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

// Every editing operation gives the same list as a plain list given the same operations.
TEST(RecordList, BehavesAsAPlainList)
{
    RecordList<int> list;
    QList<int> plain;
    for (int i = 0; i < 700; ++i) {
        list.append(i);
        plain.append(i);
    }
    const RecordList<int> untouched = list;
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
        { "clear", [](auto& l, auto& p) { l.clear(), p.clear(); } },
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(list, plain);
        EXPECT_EQ(list.size(), plain.size());
        // Element by element: QList<int>'s own == hands memcmp a null pointer for an empty list.
        const QList<int> copied = list.toList();
        EXPECT_TRUE(std::equal(copied.cbegin(), copied.cend(), plain.cbegin(), plain.cend()));
        EXPECT_TRUE(list == plain);
        if (!plain.isEmpty()) {
            EXPECT_EQ(list.constFirst(), plain.constFirst());
            EXPECT_EQ(list.constLast(), plain.constLast());
            EXPECT_EQ(list.indexOf(plain.at(plain.size() / 2)), plain.indexOf(plain.at(plain.size() / 2)));
        }
    }
    EXPECT_EQ(untouched.size(), 700);
    EXPECT_EQ(untouched.toList(), QList<int>(untouched.begin(), untouched.end()));
    EXPECT_EQ(untouched.at(699), 699);
}

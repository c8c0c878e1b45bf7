/*
 * Checks the starting list of expense categories, the values of a new category rule, and the
 * counters of a number series. The defaults are built anew on each call, so two calls agree in
 * content but not in IDs. A series keeps its counters by period in a map, which takes part in
 * equality and hash by content.
 */
#include "Models/Category.h"
#include "Models/NumberSeries.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Category, DefaultsAreThirteenWithFreshIDs)
{
    const QList<Category> first = Category::defaults();
    const QList<Category> second = Category::defaults();
    ASSERT_EQ(first.size(), 13);
    QStringList names;
    QStringList notClaimed;
    // Both lists put their IDs into one set, where a repeated ID would be swallowed: 13 from each
    // call must add up to 26.
    QSet<QUuid> ids;
    for (qsizetype index = 0; index < first.size(); ++index) {
        names.append(first[index].name);
        if (!first[index].claimsTax)
            notClaimed.append(first[index].name);
        ids.insert(first[index].id);
        ids.insert(second[index].id);
        EXPECT_EQ(first[index].name, second[index].name);
        EXPECT_EQ(first[index].symbol, second[index].symbol);
        EXPECT_EQ(first[index].colorHex, second[index].colorHex);
    }
    EXPECT_EQ(ids.size(), 26);
    // Names, symbols and colours agree, so it is the IDs that make the lists unequal. Keep one
    // list and refer to that, as a second call gives categories that earlier references do not
    // match.
    EXPECT_NE(first, second);
    EXPECT_EQ(names,
        (QStringList { u"Software & subscriptions"_s, u"Equipment"_s, u"Travel"_s, u"Local transport"_s, u"Meals"_s,
            u"Office & supplies"_s, u"Rent & utilities"_s, u"Internet & phone"_s, u"Professional fees"_s,
            u"Marketing"_s, u"Bank & payment fees"_s, u"Mileage"_s, u"Other"_s }));
    EXPECT_EQ(notClaimed, (QStringList { u"Meals"_s, u"Mileage"_s }));
    EXPECT_EQ(first[0].symbol, u"app.badge"_s);
    EXPECT_EQ(first[0].colorHex, u"3B6EA8"_s);
    EXPECT_EQ(first[12].symbol, u"tray"_s);
    EXPECT_EQ(first[12].colorHex, u"7D7466"_s);
}

TEST(CategoryRule, NewRuleKeepsItsValues)
{
    const QUuid category = QUuid::createUuid();
    const CategoryRule rule(u"UBER"_s, category);
    EXPECT_EQ(rule.contains, u"UBER"_s);
    EXPECT_EQ(rule.categoryID, category);
    EXPECT_TRUE(rule.vendor.isEmpty());
    EXPECT_FALSE(rule.id.isNull());
}

TEST(NumberSeries, CountersCompareAsAMap)
{
    NumberSeries series(DocKind::invoice, u"Invoices"_s, u"INV/{FY}/{###}"_s);
    EXPECT_TRUE(series.next.isEmpty());
    NumberSeries other = series;
    // The same two counters go in here in opposite order. Comparison and hash must not notice, or
    // two equal series could be taken for different ones.
    series.next.insert(u"24-25"_s, 3);
    series.next.insert(u"2025"_s, 1);
    other.next.insert(u"2025"_s, 1);
    other.next.insert(u"24-25"_s, 3);
    EXPECT_EQ(series, other);
    EXPECT_EQ(qHash(series), qHash(other));
    // Raising one counter from 1 to 2 is enough to make the series unequal.
    other.next[u"2025"_s] = 2;
    EXPECT_NE(series, other);
}

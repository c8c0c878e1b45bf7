#include "Books/CategorySuggestion.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

Expense filed(QString vendor, std::optional<QUuid> category)
{
    Expense expense(Day(2025, 1, 1));
    expense.vendor = std::move(vendor);
    expense.categoryID = category;
    return expense;
}

// The suggestion by the plain rule, checked against the index built from the same books.
std::optional<QUuid> suggest(const Library& library, const QString& vendor)
{
    const std::optional<QUuid> plain = suggestCategory(library, vendor);
    EXPECT_EQ(CategorySuggestion::Index(library).suggest(vendor), plain) << vendor.toStdString();
    return plain;
}

const QUuid meals = QUuid::createUuid();
const QUuid office = QUuid::createUuid();
const QUuid travel = QUuid::createUuid();

} // namespace

TEST(CategorySuggestion, WordsOfAName)
{
    const std::pair<QString, QList<QString>> rows[] = {
        { u"Lakeview Coffee Roasters Pvt. Ltd."_s, { u"coffee"_s, u"lakeview"_s, u"roasters"_s } },
        { u"PAPERMART/IN"_s, { u"papermart"_s } }, { u"Quick-Stop #123"_s, { u"quick"_s, u"stop"_s } },
        { u"Cabs"_s, { u"cabs"_s } }, { u"Bus"_s, {} }, { u"XYZ"_s, {} }, { u"A&B"_s, {} }, { QString(), {} },
        { u"A1 Store 24x7"_s, { u"store"_s } }, { u"Print2Day"_s, { u"print"_s } },
        { u"Store store STORE"_s, { u"store"_s } },
        { u"Caf\u00E9 Lumi\u00E8re"_s, { u"caf\u00E9"_s, u"lumi\u00E8re"_s } },
        // A letter with a combining accent is one character, and reads as its composed form.
        { u"CAFE\u0301"_s, { u"caf\u00E9"_s } },
        { u"Zu\u0308ri\u00A0Bakery"_s, { u"bakery"_s, u"z\u00FCri"_s } }, // no-break space separates
        // Devanagari: दुकान is three characters, किताबघर five.
        { u"\u0926\u0941\u0915\u093E\u0928 \u0915\u093F\u0924\u093E\u092C\u0918\u0930"_s,
            { u"\u0915\u093F\u0924\u093E\u092C\u0918\u0930"_s } },
        { u"Stra\u00DFe\u2014M\u00DCNCHEN"_s, { u"m\u00FCnchen"_s, u"stra\u00DFe"_s } },
        { u"\U0001F600Bakery\U0001F600"_s, { u"bakery"_s } }, // emoji separate
    };
    for (const auto& [name, words] : rows)
        EXPECT_EQ(CategorySuggestion::words(name), words) << name.toStdString();
}

TEST(CategorySuggestion, WorkedExample)
{
    Library library;
    library.rules = { CategoryRule(u"foodcart"_s, meals) };
    library.expenses = {
        filed(u"Lakeview Coffee House"_s, meals),
        filed(u"Coffee Roasters Depot"_s, office),
        filed(u"Lakeview Stores"_s, std::nullopt),
    };
    EXPECT_EQ(suggest(library, u"LAKEVIEW COFFEE ROASTERS"_s), office);
    EXPECT_EQ(suggest(library, u"Foodcart Express"_s), meals);
    EXPECT_EQ(suggest(library, u"Lakeview"_s), meals); // the uncategorised expense is skipped
    EXPECT_EQ(suggest(library, u"Unknown Vendor"_s), std::nullopt);
}

TEST(CategorySuggestion, RulesFirstInTheirOrder)
{
    Library library;
    library.rules = {
        CategoryRule(QString(), office),
        CategoryRule(u"PaperMart"_s, office),
        CategoryRule(u"metro"_s, travel),
        CategoryRule(u"metro cafe"_s, meals),
        CategoryRule(u"caf\u00E9"_s, meals),
    };
    library.expenses = { filed(u"Papermart Supplies"_s, travel) };
    const std::pair<QString, std::optional<QUuid>> rows[] = {
        { u"Papermart Supplies"_s, office }, { u"PAPERMART/IN"_s, office },
        { u"mypapermartshop"_s, office }, // no word boundaries
        { u"Metro Cafe"_s, travel }, { u"Blue Cafe\u0301"_s, meals }, // canonically equivalent text matches
        { QString(), std::nullopt }, // the empty rule never applies
        { u"Supplies Depot"_s, travel }, // no rule: learnt from the books
    };
    for (const auto& [vendor, category] : rows)
        EXPECT_EQ(suggest(library, vendor), category) << vendor.toStdString();
}

TEST(CategorySuggestion, MostSharedWordsThenLatest)
{
    const QUuid deleted = QUuid::createUuid(); // not among the categories: returned as it is
    Library library;
    library.expenses = {
        filed(u"Green Valley Organic Farm"_s, meals),
        filed(u"Green Valley Transport"_s, travel),
        filed(u"Valley Green Stationers"_s, office),
        filed(u"Zip Bar"_s, deleted),
        filed(u"Organic organic ORGANIC"_s, deleted),
    };
    const std::pair<QString, std::optional<QUuid>> rows[] = {
        { u"Green Valley"_s, office }, // three tie at two words: the latest
        { u"Green Valley Organic"_s, meals }, // three words beat two, though earlier
        { u"Organic"_s, deleted }, // repeats count once; the latest of the ties
        { u"Zip Bar Bus"_s, std::nullopt }, // pieces of three letters are no words
        { u"Transport Green"_s, travel },
    };
    for (const auto& [vendor, category] : rows)
        EXPECT_EQ(suggest(library, vendor), category) << vendor.toStdString();
}

TEST(CategorySuggestion, IndexAgreesWithThePlainRule)
{
    // Random books and vendors from a small vocabulary, so that words are shared, tie and repeat.
    const QList<QString> pieces = { u"Coffee"_s, u"COFFEE"_s, u"roasters"_s, u"Depot"_s, u"bus"_s, u"Cab"_s, u"Cabs"_s,
        u"caf\u00E9"_s, u"CAFE\u0301"_s, u"Lumi\u00E8re"_s, u"Metro"_s, u"metro-cafe"_s, u"24x7"_s, u"Print2Day"_s,
        u"stra\u00DFe"_s, u"\u0915\u093F\u0924\u093E\u092C\u0918\u0930"_s, u"Store"_s, u"store."_s, u"&"_s,
        u"Pvt.Ltd"_s };
    std::mt19937 random(20250615);
    const auto vendor = [&] {
        QString text;
        const int count = int(random() % 5);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()] + (random() % 3 == 0 ? u"/"_s : u" "_s);
        return text;
    };
    const QList<QUuid> categories = { meals, office, travel, QUuid::createUuid() };
    for (int round = 0; round < 20; ++round) {
        Library library;
        const int expenses = int(random() % 200);
        for (int i = 0; i < expenses; ++i) {
            const bool uncategorised = random() % 4 == 0;
            library.expenses.append(filed(
                vendor(), uncategorised ? std::nullopt : std::optional(categories[random() % categories.size()])));
        }
        if (round % 2 == 0)
            library.rules
                = { CategoryRule(pieces[random() % pieces.size()], categories[random() % categories.size()]) };
        const CategorySuggestion::Index index(library);
        for (int query = 0; query < 100; ++query) {
            const QString name = vendor();
            ASSERT_EQ(index.suggest(name), suggestCategory(library, name)) << name.toStdString();
        }
    }
}

TEST(CategorySuggestion, IndexKnowsWhenTheBooksChanged)
{
    Library library;
    library.rules = { CategoryRule(u"metro"_s, travel) };
    library.expenses = { filed(u"Green Valley Farm"_s, meals), filed(u"Blue Valley Farm"_s, office) };
    const CategorySuggestion::Index index(library);
    EXPECT_TRUE(index.isCurrent(library));
    const Library copy = library;
    EXPECT_TRUE(index.isCurrent(copy)); // the same lists, shared

    Library edited = library;
    edited.expenses[0].categoryID = office; // in place, same size
    EXPECT_FALSE(index.isCurrent(edited));
    EXPECT_TRUE(index.isCurrent(library));
    EXPECT_EQ(index.suggest(u"Green Valley"_s), meals);
    EXPECT_EQ(CategorySuggestion::Index(edited).suggest(u"Green Valley"_s), office);

    Library appended = library;
    appended.expenses.append(filed(u"Valley Stores"_s, travel));
    EXPECT_FALSE(index.isCurrent(appended));
    Library newRule = library;
    newRule.rules[0].contains = u"valley"_s;
    EXPECT_FALSE(index.isCurrent(newRule));
    Library noExpenses = library;
    noExpenses.expenses.clear();
    EXPECT_FALSE(index.isCurrent(noExpenses));
    EXPECT_TRUE(CategorySuggestion::Index(noExpenses).isCurrent(Library { noExpenses }));
}

/*
 * Checks the Library value in memory: what a new one holds, how records are looked up, how rates
 * and financial years are worked out, and how copies and equality behave. Each test builds its own
 * Library and changes its lists directly, so the tests share no state and can run in any order.
 * Lookups return an optional, which lets a missing record be compared with nullopt.
 */
#include "Models/Library.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gathers the ids of the lists that a new library fills by itself. A set drops repeats, so its
// size also tells whether the ids differ from one another.
QSet<QUuid> ids(const Library& library)
{
    QSet<QUuid> set;
    for (const Category& category : library.categories)
        set.insert(category.id);
    for (const NumberSeries& series : library.series)
        set.insert(series.id);
    for (const BankAccount& account : library.accounts)
        set.insert(account.id);
    return set;
}

} // namespace

TEST(Library, NewLibrary)
{
    const Library library;
    EXPECT_EQ(library.version, 1);
    EXPECT_FALSE(library.onboarded);
    EXPECT_EQ(library.business, Business());
    EXPECT_EQ(library.categories.size(), 13);
    // ASSERT rather than EXPECT, because the loop below indexes three entries and must not run on
    // a shorter list.
    ASSERT_EQ(library.series.size(), 3);
    const struct {
        DocKind kind;
        QString name;
        QString pattern;
    } series[] = {
        { DocKind::invoice, u"Invoices"_s, u"INV/{FY}/{###}"_s },
        { DocKind::estimate, u"Estimates"_s, u"EST/{FY}/{###}"_s },
        { DocKind::creditNote, u"Credit notes"_s, u"CN/{FY}/{###}"_s },
    };
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(library.series[index].kind, series[index].kind);
        EXPECT_EQ(library.series[index].name, series[index].name);
        EXPECT_EQ(library.series[index].pattern, series[index].pattern);
        EXPECT_TRUE(library.series[index].next.isEmpty());
    }
    ASSERT_EQ(library.accounts.size(), 1);
    EXPECT_EQ(library.accounts[0].name, u"Current account"_s);
    EXPECT_EQ(library.accounts[0].currency, u"INR"_s);
    EXPECT_TRUE(library.clients.isEmpty() && library.items.isEmpty() && library.projects.isEmpty()
        && library.expenses.isEmpty() && library.recurring.isEmpty() && library.documents.isEmpty()
        && library.transactions.isEmpty() && library.rules.isEmpty() && library.rates.isEmpty());

    const QSet<QUuid> first = ids(library);
    // 13 categories, 3 series and 1 account make 17, so no id is used twice, not even across the
    // lists.
    EXPECT_EQ(first.size(), 17);
    // A second new library must share no id with the first, so the defaults cannot have fixed ids.
    EXPECT_FALSE(first.intersects(ids(Library())));
}

TEST(Library, LookupsTakeTheFirstWithTheID)
{
    Library library;
    Client first(u"First"_s);
    Client second(u"Second"_s);
    // Two clients under one id: the lookup has to settle on the one that stands first in the list.
    second.id = first.id;
    library.clients = { first, second };
    EXPECT_EQ(library.client(first.id)->name, u"First"_s);
    // A record's optional reference can be passed straight in; an absent one finds nothing, just
    // like an unknown id.
    EXPECT_EQ(library.client(std::nullopt), std::nullopt);
    EXPECT_EQ(library.client(QUuid::createUuid()), std::nullopt);

    const Expense expense(Day(2025, 4, 1));
    library.expenses = { expense };
    EXPECT_EQ(library.expense(expense.id), expense);
    EXPECT_EQ(library.category(library.categories[4].id)->name, u"Meals"_s);
    EXPECT_EQ(library.project(QUuid::createUuid()), std::nullopt);
    const Document document(DocKind::invoice, Day(2025, 4, 1), Day(2025, 4, 16));
    library.documents = { document };
    EXPECT_EQ(library.document(document.id), document);

    EXPECT_EQ(library.defaultSeries(DocKind::estimate)->name, u"Estimates"_s);
    library.series.removeAt(1);
    // With the estimate series gone there is no default for that kind, and a series of another
    // kind is not given in its place.
    EXPECT_EQ(library.defaultSeries(DocKind::estimate), std::nullopt);
}

TEST(Library, RatesAndFinancialYears)
{
    Library library;
    // The home currency is given a rate of 5, which must be ignored for the fixed 1'000'000 that
    // stands for 1. USD is listed twice and the first entry wins, though the second has the later
    // date.
    library.rates = { FXRate(u"INR"_s, 5, Day(2025, 1, 1)), FXRate(u"USD"_s, 83250000, Day(2025, 1, 1)),
        FXRate(u"USD"_s, 1, Day(2025, 1, 2)) };
    EXPECT_EQ(library.rate(u"INR"_s), 1'000'000);
    EXPECT_EQ(library.rate(u"USD"_s), 83250000);
    // Currency codes are matched exactly, so lower case finds nothing.
    EXPECT_EQ(library.rate(u"usd"_s), std::nullopt);
    EXPECT_EQ(library.rate(u"EUR"_s), std::nullopt);
    EXPECT_EQ(library.home().code, u"INR"_s);
    EXPECT_EQ(library.fyStart(), 4);

    // A year that starts in April is named after the calendar year it starts in, so 31 March 2025
    // still belongs to 2024 and the next day begins 2025.
    EXPECT_EQ(library.fy(Day(2025, 3, 31)), (FinancialYear { 2024, 4 }));
    EXPECT_EQ(library.fy(Day(2025, 4, 1)), (FinancialYear { 2025, 4 }));
    // With a start in January the financial year is the calendar year, so both ends of 2025 give
    // the same answer.
    library.business.fyStartMonth = 1;
    EXPECT_EQ(library.fy(Day(2025, 3, 31)), (FinancialYear { 2025, 1 }));
    EXPECT_EQ(library.fy(Day(2025, 12, 31)), (FinancialYear { 2025, 1 }));
}

TEST(Library, ChangingACopyLeavesTheOriginal)
{
    Library original;
    original.expenses = { Expense(Day(2025, 4, 1)), Expense(Day(2025, 4, 2)) };
    Library copy = original;
    EXPECT_EQ(copy, original);
    // Must be asked before the change below: a copy shares its lists until a writable access such
    // as operator[] makes one list separate.
    EXPECT_TRUE(copy.expenses.isSharedWith(original.expenses));
    copy.expenses[1].vendor = u"Changed"_s;
    EXPECT_TRUE(original.expenses[1].vendor.isEmpty());
    EXPECT_NE(copy, original);
    // Changing the expenses separates that list alone; the documents stay shared.
    EXPECT_TRUE(copy.documents.isSharedWith(original.documents));
}

TEST(Library, CanonicallyEquivalentTextsAreEqualAndHashAlike)
{
    Client composed(u"Caf\u00e9 \uac00"_s); // a precomposed letter and a precomposed Hangul syllable
    Client decomposed = composed;
    // The same texts with e and a combining accent, and with the syllable as two separate jamo.
    // They differ in code units, yet are the same text in Unicode's terms.
    decomposed.name = u"Cafe\u0301 \u1100\u1161"_s;
    EXPECT_EQ(decomposed, composed);
    EXPECT_EQ(qHash(decomposed), qHash(composed));
    Client other = composed;
    // Without the accent it is another text, so equality does not simply ignore marks.
    other.name = u"Cafe \uac00"_s;
    EXPECT_NE(other, composed);

    Library library;
    Expense expense(Day(2025, 4, 1));
    expense.ocrText = u"\u212b ngstr\u00f6m"_s; // the angstrom sign stands for Å
    library.expenses = { expense };
    Library equivalent = library;
    // Each side mixes composed and special forms, so comparing them works only if both are brought
    // to one form first.
    equivalent.expenses[0].ocrText = u"\u00c5 ngstro\u0308m"_s;
    EXPECT_EQ(equivalent, library);
    EXPECT_EQ(qHash(equivalent), qHash(library));
    // An absent text is not equal to one that is present.
    equivalent.expenses[0].ocrText.reset();
    EXPECT_NE(equivalent, library);
}

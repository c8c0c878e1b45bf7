#include "../RandomBooks.h"
#include "BankImport/Matcher.h"
#include "MatchOracle.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

// Random books, fixed seeds: the indexed matcher and the plain rules must give the same suggestions
// for every line and window, and automatic matching must make the same links.
namespace {

using TestBooks::RandomBooks;

// The links of the books, without the payments' own random ids.
QStringList links(const Library& library)
{
    QStringList result;
    for (const BankTransaction& line : library.transactions) {
        result.append(line.id.toString() + u" e="_s + (line.expenseID ? line.expenseID->toString() : QString())
            + u" i="_s + (line.invoiceID ? line.invoiceID->toString() : QString()) + u" p="_s
            + (line.paymentID ? u"yes"_s : u"no"_s));
    }
    for (const Expense& expense : library.expenses)
        result.append(
            expense.id.toString() + u" bank="_s + (expense.bankTxnID ? expense.bankTxnID->toString() : QString()));
    for (const Document& document : library.documents) {
        for (const Payment& payment : document.payments) {
            result.append(document.id.toString() + u" paid "_s + QString::number(payment.amount) + u'+'
                + QString::number(payment.tds) + u' ' + payment.date.iso() + u' ' + payment.reference + u" bank="_s
                + (payment.bankTxnID ? payment.bankTxnID->toString() : QString()));
        }
    }
    return result;
}

QStringList describedWithTargets(const QList<MatchSuggestion>& suggestions)
{
    QStringList result;
    for (const MatchSuggestion& suggestion : suggestions)
        result.append(
            suggestion.target.id.toString() + u' ' + QString::number(suggestion.score) + u' ' + suggestion.reason);
    return result;
}

} // namespace

TEST(MatcherDifferential, IndexedSuggestionsEqualThePlainRules)
{
    qint64 compared = 0;
    qint64 nonEmpty = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Library library = RandomBooks(seed).make();
        // Half the books also hold an expense dated centuries before the rest: days strewn so widely
        // are put in order another way than the few months of the others.
        if (seed % 2 == 0 && !library.expenses.isEmpty())
            library.expenses[0].date = Day(1700, 6, 1);
        const Matcher::Index index(library);
        for (const BankTransaction& line : library.transactions) {
            for (const qint64 window : { qint64(-1), qint64(0), qint64(3), qint64(7), qint64(40), qint64(1) << 62 }) {
                const QList<MatchSuggestion> expected = MatchOracle::suggestions(line, library, window);
                ASSERT_EQ(describedWithTargets(index.suggestions(line, window)), describedWithTargets(expected))
                    << "seed " << seed << " line \"" << line.text.toStdString() << "\" " << line.amount << " window "
                    << window;
                ASSERT_EQ(Matcher::suggestions(line, library, window), expected);
                ++compared;
                nonEmpty += expected.isEmpty() ? 0 : 1;
            }
        }
    }
    // The books are made so that most questions have answers worth comparing.
    EXPECT_GT(nonEmpty, compared / 3);
}

TEST(MatcherDifferential, AutomaticMatchingEqualsThePlainRules)
{
    qint64 total = 0;
    for (unsigned seed = 100; seed < 112; ++seed) {
        Library indexed = RandomBooks(seed).make();
        Library plain = indexed;
        const qint64 count = autoMatch(indexed);
        EXPECT_EQ(count, MatchOracle::autoMatch(plain)) << "seed " << seed;
        EXPECT_EQ(links(indexed), links(plain)) << "seed " << seed;
        total += count;
    }
    EXPECT_GT(total, 50);
}

// An index brought through random edits of the books, a few records at a time, answers every line
// as an index made afresh from the books as they stand; with or without the books' document
// figures handed over.
TEST(MatcherDifferential, AnIndexBroughtThroughEditsAnswersAsOneMadeAfresh)
{
    qint64 nonEmpty = 0;
    for (unsigned seed = 200; seed < 204; ++seed) {
        RandomBooks random(seed);
        Library library = random.make(600, 700, 400);
        Matcher::Index carried(library);
        // Both sides made before the edits, so that they are brought up to date rather than made.
        for (const BankTransaction& line : library.transactions)
            (void)carried.suggestions(line, 7);
        for (int step = 0; step < 40; ++step) {
            random.edit(library);
            carried.update(library, step % 3 == 0 ? DocumentFigures(library) : DocumentFigures());
            ASSERT_TRUE(carried.isCurrent(library));
            const Matcher::Index fresh(library);
            for (qsizetype i = step % 4; i < library.transactions.size(); i += 4) {
                const BankTransaction& line = library.transactions.at(i);
                const QStringList expected = describedWithTargets(fresh.suggestions(line, 7));
                ASSERT_EQ(describedWithTargets(carried.suggestions(line, 7)), expected)
                    << "seed " << seed << " step " << step << " line " << i << " \"" << line.text.toStdString() << "\" "
                    << line.amount;
                nonEmpty += expected.isEmpty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(nonEmpty, 4 * 40 * 100 / 4);
}

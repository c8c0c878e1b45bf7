/*
 * Checks the words, scores and reasons that Matcher gives for small books built inside the tests.
 * suggest makes a bank line, asks Matcher::suggestions about it and turns the answer into "score
 * reason" strings, so one comparison covers score, wording and order. Amounts are in hundredths,
 * negative for money out. The last test turns to Matcher::Index and how it behaves once the books
 * are edited.
 */
#include "BankImport/Matcher.h"
#include "BankTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace BankTest;

namespace {

// "score reason" of each suggestion, best first.
QStringList described(const QList<MatchSuggestion>& suggestions)
{
    QStringList result;
    for (const MatchSuggestion& suggestion : suggestions)
        result.append(QString::number(suggestion.score) + u' ' + suggestion.reason);
    return result;
}

// The line is handed over on its own and never added to the library, so one library can answer
// many questions. The window counts days in both directions from the line's date.
QStringList suggest(const Library& library, const Day& day, qint64 amount, const QString& text, qint64 window = 7)
{
    return described(Matcher::suggestions(line(day, amount, text), library, window));
}

} // namespace

TEST(Matcher, SignificantWords)
{
    // Words come out in lower case and split at punctuation. Banking and filler words are dropped,
    // and so are the short "co", "42" and "x", while the three characters of "017" are enough. A
    // combining accent must not split the word it stands in.
    const std::pair<QString, QSet<QString>> cases[] = {
        { u"UPI Payment to the BRIGHT paper co 42"_s, { u"bright"_s, u"paper"_s } },
        { u"NEFT/IMPS/RTGS ltd PVT and India ref txn ach pos"_s, {} },
        { u"inv-2024/017"_s, { u"inv"_s, u"2024"_s, u"017"_s } },
        { u"Café MÜNCHEN, 東京都"_s, { u"café"_s, u"münchen"_s, u"東京都"_s } },
        { u"ab\u0301c x"_s, { u"ab\u0301c"_s } },
        { u""_s, {} },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Matcher::words(text), expected) << text.toStdString();
}

TEST(Matcher, ScoresExpensesForMoneyOut)
{
    Library library = books();
    addExpense(library, { 2024, 3, 3 }, 118000, u"Bright Paper Co"_s);
    // 60 for the amount, 20 - 3 × 2 = 14 for the two days and 20 for the shared word make 94.
    EXPECT_EQ(suggest(library, { 2024, 3, 5 }, -118000, u"UPI/BRIGHT/stationery"_s),
        QStringList { u"94 same amount, 2 days apart, mentions bright"_s });
    // Both "bright" and "paper" are shared, yet the 20 points are given once and only the
    // alphabetically first word is named: 60 + 20 + 20 = 100.
    EXPECT_EQ(suggest(library, { 2024, 3, 3 }, -118000, u"Paper and more bright"_s),
        QStringList { u"100 same amount, same day, mentions bright"_s });
    EXPECT_EQ(
        suggest(library, { 2024, 3, 4 }, -118000, u"UPI payment"_s), QStringList { u"77 same amount, 1 day apart"_s });
    // Within 1% of a line above 99.99, and 1.00 at most below.
    EXPECT_EQ(
        suggest(library, { 2024, 3, 10 }, -117000, u"x"_s), QStringList { u"40 amount within 1%, 7 days apart"_s });
    // Eight days apart, one more than the default window.
    EXPECT_TRUE(suggest(library, { 2024, 3, 11 }, -118000, u"x"_s).isEmpty());
    // The difference is 1200 and one per cent of the line only 1168. The line of 117000 above was
    // 1000 off with 1170 allowed.
    EXPECT_TRUE(suggest(library, { 2024, 3, 3 }, -116800, u"x"_s).isEmpty());
    // A negative window admits nothing; a money-in line never looks at expenses.
    EXPECT_TRUE(suggest(library, { 2024, 3, 3 }, -118000, u"x"_s, -1).isEmpty());
    EXPECT_TRUE(suggest(library, { 2024, 3, 3 }, 118000, u"x"_s).isEmpty());

    Library small = books();
    addExpense(small, { 2024, 3, 3 }, 10000, u"A"_s);
    addExpense(small, { 2024, 3, 3 }, 5000, u"B"_s);
    // Only the expense of 10000 is near enough, 50 away with 100 allowed.
    EXPECT_EQ(suggest(small, { 2024, 3, 3 }, -10050, u"x"_s), QStringList { u"60 amount within 1%, same day"_s });
    // Exactly 100 away from the expense of 5000, so the limit itself still counts; the next check
    // goes one past it.
    EXPECT_EQ(suggest(small, { 2024, 3, 3 }, -5100, u"x"_s), QStringList { u"60 amount within 1%, same day"_s });
    EXPECT_TRUE(suggest(small, { 2024, 3, 3 }, -5101, u"x"_s).isEmpty());
}

TEST(Matcher, LeavesOutLinkedExpensesAndKeepsTheBooksOrderOnTies)
{
    // Four equal expenses, so nothing but a link can tell them apart. The reasons would read the
    // same for all of them, which is why the targets are compared here and not the described
    // strings.
    Library library = books();
    const QUuid first = addExpense(library, { 2024, 3, 3 }, 50000, u"Metro"_s);
    const QUuid held = addExpense(library, { 2024, 3, 3 }, 50000, u"Metro"_s);
    const QUuid named = addExpense(library, { 2024, 3, 3 }, 50000, u"Metro"_s);
    const QUuid second = addExpense(library, { 2024, 3, 3 }, 50000, u"Metro"_s);
    // This is the expense called held, linked from its own side.
    library.expenses[1].bankTxnID = QUuid::createUuid();
    addLine(library, { 2024, 1, 1 }, -1, u"old"_s);
    // The expense called named is linked only from the line's side; its own bankTxnID stays empty,
    // and it must still be left out.
    library.transactions.last().expenseID = named;
    const QList<MatchSuggestion> found = Matcher::suggestions(line({ 2024, 3, 3 }, -50000, u"x"_s), library, 7);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].target, (MatchSuggestion::Target { MatchSuggestion::Kind::expense, first }));
    EXPECT_EQ(found[1].target, (MatchSuggestion::Target { MatchSuggestion::Kind::expense, second }));
    Q_UNUSED(held);
}

TEST(Matcher, ConvertsForeignExpensesIntoTheHomeCurrency)
{
    Library library = books();
    addExpense(library, { 2024, 3, 3 }, 1000, u"Cloud host"_s);
    library.expenses.last().currency = u"USD"_s;
    library.expenses.last().rateMicros = 83'000'000;
    // 1000 cents at a rate of 83 are 83000 in home currency, an exact match: 60 for the amount and
    // 20 for the day.
    EXPECT_EQ(suggest(library, { 2024, 3, 3 }, -83000, u"x"_s), QStringList { u"80 same amount, same day"_s });
}

TEST(Matcher, ScoresInvoicesForMoneyIn)
{
    Library library = books();
    addInvoice(library, 1180000, u"INV-7"_s, { 2024, 3, 1 });
    struct Case {
        Day day;
        qint64 amount;
        QString text;
        QStringList expected;
    };
    // 1062000 is 118000 short of the balance, just inside the 118100 allowed, and 1060000 is
    // outside. Naming the invoice makes it a part payment, 35 + 35 = 70. A date before the issue
    // takes off 30, which leaves 40 with the number and too little to suggest without it. "inv 7"
    // lacks the hyphen, so that row earns only the client's 20 points, 55 + 20 = 75. With number
    // and client the sum is 110, held at 100. A line of zero counts as money in.
    const Case cases[] = {
        { { 2024, 3, 9 }, 1062000, u"NEFT CR"_s, { u"30 close to the balance (TDS?)"_s } },
        { { 2024, 3, 9 }, 1062000, u"NEFT CR inv-7"_s, { u"70 part payment, mentions INV-7"_s } },
        { { 2024, 2, 20 }, 1062000, u"NEFT CR"_s, {} },
        { { 2024, 2, 20 }, 1062000, u"NEFT CR inv-7"_s, { u"40 part payment, mentions INV-7"_s } },
        { { 2024, 3, 9 }, 1180000, u"NEFT inv 7 Northwind"_s, { u"75 pays the balance, from Northwind Traders"_s } },
        { { 2024, 3, 9 }, 1180000, u"NEFT INV-7 Northwind"_s,
            { u"100 pays the balance, mentions INV-7, from Northwind Traders"_s } },
        { { 2024, 3, 9 }, 1060000, u"NEFT"_s, {} },
        { { 2024, 3, 9 }, 1200000, u"NEFT"_s, {} },
        { { 2024, 3, 9 }, 0, u"INV-7"_s, { u"70 part payment, mentions INV-7"_s } },
        { { 2024, 3, 9 }, -1180000, u"INV-7"_s, {} },
    };
    for (const Case& row : cases)
        EXPECT_EQ(suggest(library, row.day, row.amount, row.text), row.expected) << row.text.toStdString();
}

TEST(Matcher, MeasuresTheToleranceFromTheBalance)
{
    Library library = books();
    // No number, so neither a part payment nor a mention can add to the score.
    addInvoice(library, 120000, std::nullopt, { 2024, 3, 1 });
    // The payment sets balance and total apart, 100000 against 120000. The tolerance is then
    // 10100; measured from the total it would be 12100 and would let 89800 through.
    library.documents.last().payments.append(Payment({ 2024, 3, 2 }, 20000, 0, PaymentMethod::bank));
    // Balance 1,000.00: 101.00 short is close enough, 102.00 is not.
    EXPECT_EQ(suggest(library, { 2024, 3, 9 }, 89900, u"x"_s), QStringList { u"30 close to the balance (TDS?)"_s });
    EXPECT_TRUE(suggest(library, { 2024, 3, 9 }, 89800, u"x"_s).isEmpty());
    // More than the balance only as the invoice's total.
    EXPECT_EQ(suggest(library, { 2024, 3, 9 }, 120000, u"x"_s), QStringList { u"45 same as invoice total"_s });
    // Above the balance and short of the total, so it fits neither, however near it lies to both.
    EXPECT_TRUE(suggest(library, { 2024, 3, 9 }, 110000, u"x"_s).isEmpty());
}

TEST(Matcher, SuggestsOnlyIssuedInvoicesWithSomethingDue)
{
    Library library = books();
    // Each document here has the line's exact amount and its number in the line's text, so only
    // its kind, its state or having nothing due can keep it out.
    addInvoice(library, 50000, u"E-1"_s, { 2024, 3, 1 }, DocKind::estimate);
    addInvoice(library, 50000, u"C-1"_s, { 2024, 3, 1 }, DocKind::creditNote);
    addInvoice(library, 50000, u"D-1"_s, { 2024, 3, 1 }, DocKind::invoice, DocState::draft);
    addInvoice(library, 50000, u"V-1"_s, { 2024, 3, 1 }, DocKind::invoice, DocState::void_);
    addInvoice(library, 50000, u"P-1"_s, { 2024, 3, 1 });
    library.documents.last().payments.append(Payment({ 2024, 3, 2 }, 50000, 0, PaymentMethod::bank));
    const QUuid credited = addInvoice(library, 50000, u"K-1"_s, { 2024, 3, 1 });
    addInvoice(library, 50000, u"K-CN"_s, { 2024, 3, 2 }, DocKind::creditNote);
    // The link is what sets the credit note against K-1 and brings its balance to zero. Without it
    // K-1 would still be due and would be suggested.
    library.documents.last().linkedID = credited;
    EXPECT_TRUE(suggest(library, { 2024, 3, 9 }, 50000, u"E-1 C-1 D-1 V-1 P-1 K-1"_s).isEmpty());

    // An invoice in dollars is compared at its own rate.
    Library foreign = books();
    addInvoice(foreign, 10000, u"US-1"_s, { 2024, 3, 1 });
    foreign.documents.last().currency = u"USD"_s;
    foreign.documents.last().rateMicros = 83'000'000;
    // 10000 cents at 83 are 830000, equal to the line. The text names neither number nor client,
    // so the score stays at 55.
    EXPECT_EQ(suggest(foreign, { 2024, 3, 9 }, 830000, u"x"_s), QStringList { u"55 pays the balance"_s });
}

// An index answers for the books it was made from; any change to their lists makes it stale.
TEST(Matcher, AnIndexKnowsWhenTheBooksChanged)
{
    Library library = books();
    addExpense(library, { 2024, 3, 3 }, 50000, u"Metro"_s);
    const Matcher::Index index(library);
    EXPECT_TRUE(index.isCurrent(library));
    // An unedited copy counts as the same books, and it must go on doing so after the original is
    // edited.
    const Library copy = library;
    EXPECT_TRUE(index.isCurrent(copy));

    const BankTransaction debit = line({ 2024, 3, 3 }, -50000, u"x"_s);
    EXPECT_EQ(index.suggestions(debit, 7).size(), 1);
    // Changes one field of an expense already in the list, with no record added or removed; that
    // alone must make the index stale.
    library.expenses[0].bankTxnID = QUuid::createUuid();
    EXPECT_FALSE(index.isCurrent(library));
    EXPECT_TRUE(index.isCurrent(copy));
    // An index made after the edit sees the expense as linked and leaves it out, unlike the older
    // one asked next.
    EXPECT_TRUE(Matcher::Index(library).suggestions(debit, 7).isEmpty());
    // The stale index still answers for the books it was made from.
    EXPECT_EQ(index.suggestions(debit, 7).size(), 1);
}

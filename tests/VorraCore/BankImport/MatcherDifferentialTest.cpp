#include "BankImport/Matcher.h"
#include "MatchOracle.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

// Random books, fixed seeds: the indexed matcher and the plain rules must give the same suggestions
// for every line and window, and automatic matching must make the same links.
namespace {

const QStringList kWords { u"bright"_s, u"paper"_s, u"metro"_s, u"cafe"_s, u"zoom"_s, u"northwind"_s, u"acme"_s,
    u"rail"_s, u"cloud"_s, u"studio"_s, u"traders"_s, u"payment"_s, u"upi"_s, u"neft"_s, u"the"_s, u"ltd"_s, u"co"_s,
    u"Ünïcode"_s, u"café"_s };

class RandomBooks {
public:
    explicit RandomBooks(unsigned seed)
        : m_random(seed)
    {
    }

    Library make()
    {
        Library library;
        for (int i = 0; i < 6; ++i)
            library.clients.append(Client(words(2)));
        for (int i = 0; i < 120; ++i)
            addDocument(library, i);
        for (int i = 0; i < 300; ++i)
            addExpense(library);
        for (int i = 0; i < 250; ++i)
            addLine(library);
        return library;
    }

private:
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <typename List>
    const typename List::value_type& oneOf(const List& list)
    {
        return list.at(pick(0, list.size() - 1));
    }

    QString words(int count)
    {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(chance(50) ? oneOf(kWords).toUpper() : oneOf(kWords));
        return parts.join(chance(70) ? u" "_s : u"/"_s);
    }

    Day day()
    {
        if (chance(2))
            return Day(2024, 2, 30); // not in the calendar
        return Day(2024, 3, 1).addingDays(pick(-20, 40));
    }

    qint64 amount()
    {
        static const QList<qint64> bases { 5000, 9999, 10000, 10050, 45000, 118000, 120000, 1062000, 1180000 };
        const qint64 base = oneOf(bases);
        return chance(60) ? base : base + pick(-1500, 1500);
    }

    void addDocument(Library& library, int n)
    {
        const int kind = int(pick(1, 10));
        Document document(kind <= 7 ? DocKind::invoice
                : kind <= 8         ? DocKind::estimate
                                    : DocKind::creditNote,
            day(), day());
        document.state = chance(80) ? DocState::issued : chance(50) ? DocState::draft : DocState::void_;
        if (chance(85))
            document.number = (chance(50) ? u"INV-"_s : chance(50) ? u"inv "_s : u"A/"_s) + QString::number(n);
        if (chance(30))
            document.number = u""_s;
        if (chance(15)) {
            document.currency = chance(50) ? u"USD"_s : u"JPY"_s;
            document.rateMicros = document.currency == u"USD"_s ? 83'000'000 : 560'000;
        }
        if (!library.clients.isEmpty() && chance(80))
            document.clientID = oneOf(library.clients).id;
        if (chance(30))
            document.billTo = PartySnapshot(Client(words(1)));
        document.roundOff = chance(50);
        for (qint64 i = pick(1, 2); i > 0; --i)
            document.lines.append(Line(u"Work"_s, 1000, amount(), chance(50) ? 0 : 1800));
        if (document.kind == DocKind::creditNote) {
            document.lines = { Line(u"Credit"_s, 1000, pick(1000, 50000), 0) };
            for (const Document& other : library.documents) {
                if (other.kind == DocKind::invoice && chance(20))
                    document.linkedID = other.id;
            }
        }
        if (document.kind == DocKind::invoice && chance(40))
            document.payments.append(Payment(day(), chance(30) ? pick(1, 2000000) : 10000, 0, PaymentMethod::bank));
        library.documents.append(document);
    }

    void addExpense(Library& library)
    {
        Expense expense(day());
        expense.vendor = words(int(pick(1, 3)));
        expense.amount = amount();
        if (chance(10)) {
            expense.currency = u"USD"_s;
            expense.rateMicros = 83'000'000;
            expense.amount = pick(100, 2000);
        }
        if (chance(10))
            expense.bankTxnID = QUuid::createUuid();
        library.expenses.append(expense);
    }

    void addLine(Library& library)
    {
        BankTransaction line(day(), words(int(pick(0, 4))), 0);
        if (chance(55) && !library.expenses.isEmpty()) {
            const Expense& expense = oneOf(library.expenses);
            const qint64 home
                = MatchOracle::toHomeAmount(library, expense.amount, expense.currency, expense.rateMicros);
            // Often exactly at the edge of the tolerance, or just past it.
            const qint64 tolerance = home > 9999 ? home / 100 : 100;
            const qint64 offsets[] = { 0, tolerance, -tolerance, tolerance + 1, -tolerance - 1, pick(-200, 200) };
            line.amount = -(home + (chance(40) ? 0 : offsets[pick(0, 5)]));
            line.date = chance(80) ? expense.date.addingDays(pick(-8, 8)) : line.date;
            if (chance(40))
                line.text += u' ' + expense.vendor;
        } else if (!library.documents.isEmpty()) {
            const Document& document = oneOf(library.documents);
            const qint64 due = MatchOracle::toHomeAmount(
                library, balance(library, document), document.currency, document.rateMicros);
            // Often exactly at the edge of "close to the balance", or just past it.
            const qint64 amounts[] = { 0, due, due - due / 10 - 100, due - due / 10 - 101, due - pick(0, due / 8 + 200),
                DocMath::totals(document).total };
            line.amount = amounts[pick(0, 5)];
            if (document.number && chance(60)) {
                QString number = *document.number;
                if (chance(30))
                    number = number.toLower();
                if (chance(20))
                    number.remove(u' ');
                line.text += u" NEFT "_s + number;
            }
        }
        if (chance(8) && !library.expenses.isEmpty())
            line.expenseID = oneOf(library.expenses).id;
        if (chance(5))
            line.ignored = true;
        if (chance(3))
            line.invoiceID = QUuid::createUuid();
        library.transactions.append(line);
    }

    std::mt19937 m_random;
};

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

QStringList described(const QList<MatchSuggestion>& suggestions)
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
        const Library library = RandomBooks(seed).make();
        const Matcher::Index index(library);
        for (const BankTransaction& line : library.transactions) {
            for (const qint64 window : { qint64(-1), qint64(0), qint64(3), qint64(7), qint64(40), qint64(1) << 62 }) {
                const QList<MatchSuggestion> expected = MatchOracle::suggestions(line, library, window);
                ASSERT_EQ(described(index.suggestions(line, window)), described(expected))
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

#include "DocumentModelTest.h"

#include "../BankLines.h"

#include "AppModel/BankActions.h"
#include "AppModel/BankSuggestions.h"
#include "AppModel/BookFigures.h"

#include "Books/DocumentStatus.h"

namespace {

// Loaded books of a Karnataka business with two clients, and their bank lines and expenses as each
// test adds them.
class BankSuggestionsTest : public DocumentModelTest {
protected:
    QUuid addExpense(const QString& vendor, qint64 amount, Day date)
    {
        Expense expense(date);
        expense.vendor = vendor;
        expense.amount = amount;
        m_model->books().changeLib([&](Library& library) { library.expenses.append(expense); });
        return expense.id;
    }

    QUuid addLine(const QString& text, qint64 amount, Day date = Day(2025, 6, 10))
    {
        return addBankLine(*m_model, text, amount, date);
    }
    BankTransaction line(const QUuid& id) const { return bankLine(*m_model, id); }

    void removeExpense(const QUuid& id)
    {
        m_model->books().changeLib(
            [&](Library& library) { library.expenses.removeIf([&](const Expense& e) { return e.id == id; }); });
    }
};

} // namespace

// The two best of an open line, worked out once and remembered until the books change; none for a
// line that is not open.
TEST_F(BankSuggestionsTest, TheBestTwoOfAnOpenLineUntilTheBooksChange)
{
    const QUuid out = addLine(u"UPI ACME HOSTING"_s, -50'000);
    const QUuid acme = addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    const QUuid other = addExpense(u"Other"_s, 50'000, Day(2025, 6, 14));
    addExpense(u"Far"_s, 50'200, Day(2025, 6, 16));
    const QUuid aside = addLine(u"UPI ACME HOSTING"_s, -50'000);
    m_model->books().changeLib([&](Library& library) { library.transactions.last().ignored = true; });

    BankSuggestions suggestions(m_model.get());
    QList<MatchSuggestion> found = suggestions.forLine(m_model->books().lib(), line(out));
    ASSERT_EQ(found.size(), BankSuggestions::kShown);
    EXPECT_EQ(found.at(0).target.id, acme);
    EXPECT_EQ(found.at(1).target.id, other);
    EXPECT_EQ(suggestions.forLine(m_model->books().lib(), line(out)), found);
    EXPECT_EQ(suggestions.linesWorkedOut(), 1);
    EXPECT_TRUE(suggestions.forLine(m_model->books().lib(), line(aside)).isEmpty());
    EXPECT_EQ(suggestions.linesWorkedOut(), 1);

    removeExpense(acme);
    found = suggestions.forLine(m_model->books().lib(), line(out));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.at(0).target.id, other);
    EXPECT_EQ(suggestions.linesWorkedOut(), 1);
}

// Made ahead on workers from the books as they were, the index and the tables by id answer for the
// books as they are when first asked.
TEST_F(BankSuggestionsTest, MadeAheadTheyAnswerForTheBooksAsTheyAreWhenAsked)
{
    const QUuid lineOut = addLine(u"UPI ACME HOSTING"_s, -50'000);
    addExpense(u"Kept"_s, 1'000, Day(2025, 1, 2));
    const QUuid other = addExpense(u"Other"_s, 50'000, Day(2025, 6, 14));
    const QUuid invoice = issuedInvoice(1'000'000);
    BankSuggestions suggestions(m_model.get());
    suggestions.prepareInBackground(m_model->books().lib());
    const QUuid acme = addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    removeExpense(other);

    const QList<MatchSuggestion> found = suggestions.forLine(m_model->books().lib(), line(lineOut));
    EXPECT_EQ(found, BankSuggestions(m_model.get()).forLine(m_model->books().lib(), line(lineOut)));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).target.id, acme);
    ASSERT_NE(suggestions.expense(m_model->books().lib(), acme), nullptr);
    EXPECT_EQ(suggestions.expense(m_model->books().lib(), acme)->vendor, u"Acme Hosting"_s);
    EXPECT_EQ(suggestions.expense(m_model->books().lib(), other), nullptr);
    ASSERT_NE(suggestions.document(m_model->books().lib(), invoice), nullptr);
}

// The model keeps one set of suggestions for the books it holds, and begins it anew for books read
// again.
TEST_F(BankSuggestionsTest, TheModelKeepsThemForTheBooksItHolds)
{
    const QUuid out = addLine(u"UPI ACME HOSTING"_s, -50'000);
    addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    BankSuggestions& kept = m_model->bookFigures().bankSuggestions();
    ASSERT_EQ(kept.forLine(m_model->books().lib(), line(out)).size(), 1);
    EXPECT_EQ(&m_model->bookFigures().bankSuggestions(), &kept);
    EXPECT_EQ(kept.linesWorkedOut(), 1);

    m_model->load();
    EXPECT_EQ(&m_model->bookFigures().bankSuggestions(), &kept);
    EXPECT_EQ(kept.linesWorkedOut(), 0);
}

// Money in 10 % short of an invoice is suggested as the invoice with TDS; matching it books the rest
// as TDS under GST, and leaves it due under another regime.
TEST_F(BankSuggestionsTest, AShortPaymentIsSuggestedWithTDSAndBookedSoOnlyUnderGST)
{
    const QUuid invoice = issuedInvoice(1'000'000); // 11,800.00 due
    const QUuid lineIn = addLine(u"NEFT NANDI FOODS"_s, 1'080'000);
    BankSuggestions suggestions;
    const QList<MatchSuggestion> found = suggestions.forLine(m_model->books().lib(), line(lineIn));
    ASSERT_FALSE(found.isEmpty());
    ASSERT_TRUE(found.at(0).reason.contains(u"TDS"_s));
    EXPECT_TRUE(BankActions::remainderAsTDS(m_model->books().lib(), line(lineIn), found.at(0)));
    Library before = m_model->books().lib();
    BankActions::matchSuggestion(*m_model, lineIn, found.at(0));
    Document paid = document(invoice);
    ASSERT_EQ(paid.payments.size(), 1);
    EXPECT_EQ(paid.payments.at(0).amount, 1'080'000);
    EXPECT_EQ(paid.payments.at(0).tds, 100'000);
    EXPECT_EQ(balance(m_model->books().lib(), paid), 0);

    // The same under the simple regime leaves the rest due.
    before.business.regime = TaxRegime::simple;
    m_model->books().setLib(before);
    EXPECT_FALSE(BankActions::remainderAsTDS(m_model->books().lib(), line(lineIn), found.at(0)));
    BankActions::matchSuggestion(*m_model, lineIn, found.at(0));
    paid = document(invoice);
    ASSERT_EQ(paid.payments.size(), 1);
    EXPECT_EQ(paid.payments.at(0).tds, 0);
    EXPECT_EQ(balance(m_model->books().lib(), paid), 100'000);
}

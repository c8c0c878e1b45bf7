/*
 * Runs the bank actions against a real model and checks both sides of each link: the bank line and
 * the expense or invoice payment it points to. The fixture fills the library and keeps only ids,
 * so its helpers look records up afresh after each write. Most acts are checked through one table
 * that also counts the books' revisions. Separate tests cover a refused payment, a shortfall
 * booked as TDS, and matching in the background, which needs the event loop to run before its
 * result can be seen.
 */
#include "DocumentModelTest.h"

#include "AppModel/BankActions.h"
#include "AppModel/BankMatching.h"

#include "Books/DocumentStatus.h"
#include "support/Patience.h"

#include <algorithm>

namespace {

// Books with an issued invoice to Nandi Foods (1,180.00 due), an expense, and two bank lines: money
// in and money out.
class BankActionsTest : public DocumentModelTest {
protected:
    // Runs more than once in a test: the table test calls it again for each case, so the ids must
    // be assigned anew here and not set once at construction.
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // Amounts are in hundredths: 100'000 before tax becomes 118'000 due.
        m_invoice = issuedInvoice(100'000);
        Expense hosting(Day(2025, 6, 10));
        hosting.vendor = u"Acme Hosting"_s;
        hosting.amount = 40'000;
        m_expense = hosting.id;
        BankTransaction in(Day(2025, 6, 12), u"NEFT NANDI"_s, 50'000);
        // Money out is negative while an expense's amount is positive, so -40'000 here is the
        // counterpart of the 40'000 above.
        BankTransaction out(Day(2025, 6, 10), u"UPI ACME HOSTING"_s, -40'000);
        m_in = in.id;
        m_out = out.id;
        m_model->books().changeLib([&](Library& library) {
            library.expenses.append(hosting);
            library.transactions.append(in);
            library.transactions.append(out);
        });
    }

    // Returns a copy, so a line read before a later write keeps its old values; call again to see
    // the new ones.
    std::optional<BankTransaction> find(const QUuid& id) const
    {
        const auto& lines = m_model->books().lib().transactions;
        const auto found
            = std::find_if(lines.begin(), lines.end(), [&](const BankTransaction& t) { return t.id == id; });
        return found == lines.end() ? std::nullopt : std::optional<BankTransaction>(*found);
    }
    // An unknown id gives a default line and no failure, so use hasLine to tell whether a line is
    // still there.
    BankTransaction line(const QUuid& id) const { return find(id).value_or(BankTransaction()); }
    bool hasLine(const QUuid& id) const { return find(id).has_value(); }
    qint64 due() const { return balance(m_model->books().lib(), document(m_invoice)); }

    QUuid m_invoice;
    QUuid m_expense;
    QUuid m_in;
    QUuid m_out;
};

} // namespace

TEST_F(BankActionsTest, EachActWritesTheBooksOnce)
{
    const struct {
        const char* act;
        // Puts the books in the state the act starts from; left empty where the fixture is enough,
        // and its writes are not counted.
        std::function<void()> before;
        std::function<void()> run;
        std::function<void()> check;
    } cases[] = {
        { "match an expense", {}, [this] { BankActions::matchExpense(*m_model, m_out, m_expense); },
            [this] {
                EXPECT_EQ(line(m_out).expenseID, m_expense);
                // The link is held at both ends, so each is checked: a write to the line alone
                // would leave the expense looking unpaid.
                EXPECT_EQ(m_model->books().lib().expense(m_expense)->bankTxnID, m_out);
            } },
        { "unmatch an expense", [this] { BankActions::matchExpense(*m_model, m_out, m_expense); },
            [this] { BankActions::unmatch(*m_model, m_out); },
            [this] {
                EXPECT_TRUE(line(m_out).isOpen());
                EXPECT_FALSE(m_model->books().lib().expense(m_expense)->bankTxnID.has_value());
            } },
        { "set aside", {}, [this] { BankActions::setAside(*m_model, m_in); },
            [this] {
                EXPECT_TRUE(line(m_in).ignored);
                EXPECT_FALSE(line(m_in).isOpen());
            } },
        { "unmatch a line set aside", [this] { BankActions::setAside(*m_model, m_in); },
            [this] { BankActions::unmatch(*m_model, m_in); }, [this] { EXPECT_TRUE(line(m_in).isOpen()); } },
        { "record a payment", {}, [this] { BankActions::payInvoice(*m_model, m_in, m_invoice); },
            [this] {
                // 118'000 less the 50'000 received.
                EXPECT_EQ(due(), 68'000);
                const BankTransaction paid = line(m_in);
                EXPECT_EQ(paid.invoiceID, m_invoice);
                ASSERT_EQ(document(m_invoice).payments.size(), 1);
                EXPECT_EQ(paid.paymentID, document(m_invoice).payments.at(0).id);
                // The shortfall of 68'000 stays due and is not taken for TDS when the invoice is
                // paid directly.
                EXPECT_EQ(document(m_invoice).payments.at(0).tds, 0);
            } },
        { "unmatch a payment", [this] { BankActions::payInvoice(*m_model, m_in, m_invoice); },
            [this] { BankActions::unmatch(*m_model, m_in); },
            [this] {
                // The payment goes with the link, so the full amount is due again.
                EXPECT_EQ(due(), 118'000);
                EXPECT_TRUE(line(m_in).isOpen());
            } },
        { "delete a paid line", [this] { BankActions::payInvoice(*m_model, m_in, m_invoice); },
            [this] { BankActions::deleteLine(*m_model, m_in); },
            [this] {
                // Deleting the line also takes back the payment it made; otherwise the invoice
                // would stay part paid with no bank line behind it.
                EXPECT_EQ(due(), 118'000);
                EXPECT_FALSE(hasLine(m_in));
                EXPECT_TRUE(hasLine(m_out));
            } },
        { "create an expense", {}, [this] { BankActions::createExpense(*m_model, m_out); },
            [this] {
                // Relies on the new expense being appended last; the id check that follows rules
                // out the fixture's own expense, which has the same amount.
                const Expense made = m_model->books().lib().expenses.last();
                EXPECT_NE(made.id, m_expense);
                EXPECT_EQ(made.amount, 40'000);
                EXPECT_EQ(line(m_out).expenseID, made.id);
                EXPECT_EQ(toastText(), u"Added "_s + made.vendor);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        // Gives each case its own starting records, since the acts before it have changed the
        // books.
        SetUp();
        if (c.before)
            c.before();
        // Read after the preparation, so that only the act itself counts towards the one revision
        // expected.
        const quint64 revision = m_model->books().revision();
        c.run();
        EXPECT_EQ(m_model->books().revision(), revision + 1);
        c.check();
    }
}

// With the invoice void the payment can't be recorded. The whole library is compared, so a
// half-done write to either the line or the invoice would show.
TEST_F(BankActionsTest, ARefusedPaymentIsToldAndLeavesTheBooksAsTheyWere)
{
    m_model->books().changeLib([&](Library& library) {
        for (Document& d : library.documents)
            d.state = DocState::void_;
    });
    const Library before = m_model->books().lib();
    BankActions::payInvoice(*m_model, m_in, m_invoice);
    EXPECT_EQ(m_model->books().lib(), before);
    EXPECT_TRUE(line(m_in).isOpen());
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    EXPECT_FALSE(toastText().isEmpty());
}

TEST_F(BankActionsTest, AShortPaymentBooksTheRestAsTDSOnlyWhenTheSuggestionSaysSo)
{
    const BankTransaction in(Day(2025, 6, 12), u"NEFT NANDI"_s, 106'200); // 90 % of 1,180.00
    m_model->books().changeLib([&](Library& library) { library.transactions.append(in); });
    // Built by hand, so the test depends on what the suggestion says and not on how suggestions
    // are found.
    MatchSuggestion suggestion;
    suggestion.target = { MatchSuggestion::Kind::invoice, m_invoice };
    suggestion.reason = u"close to the balance (TDS?)"_s;
    // Asked before matching, while the balance is still 118'000 and the line is open.
    EXPECT_TRUE(BankActions::remainderAsTDS(m_model->books().lib(), in, suggestion));
    BankActions::matchSuggestion(*m_model, in.id, suggestion);
    ASSERT_EQ(document(m_invoice).payments.size(), 1);
    // 118'000 less 106'200 received leaves 11'800, which clears the balance.
    EXPECT_EQ(document(m_invoice).payments.at(0).tds, 11'800);
    EXPECT_EQ(due(), 0);
}

// The links are looked for on a worker: the books stay as they are, and take edits, until the links
// land in one write on a later turn of the event loop. A line edited meanwhile stays open; a second
// press while it runs starts nothing.
TEST_F(BankActionsTest, MatchingTheObviousOnesLandsInOneWriteSkippingLinesChangedMeanwhile)
{
    // A second exact pair beside the hosting one, so a full run makes two links and an edit can
    // spoil one while the other still lands.
    Expense cafe(Day(2025, 6, 11));
    cafe.vendor = u"Blue Cafe"_s;
    cafe.amount = 25'000;
    BankTransaction cafeLine(Day(2025, 6, 11), u"UPI BLUE CAFE"_s, -25'000);
    m_model->books().changeLib([&](Library& library) {
        library.expenses.append(cafe);
        library.transactions.append(cafeLine);
    });

    for (const bool editMeanwhile : { false, true }) {
        SCOPED_TRACE(editMeanwhile ? "the cafe's line edited meanwhile" : "nothing edited meanwhile");
        // Serves twice: to show that starting the match writes nothing, and to restore the books
        // for the second round.
        const Library before = m_model->books().lib();
        const QFuture<void> landed = BankActions::matchObvious(*m_model);
        BankActions::matchObvious(*m_model);
        EXPECT_TRUE(m_model->bankMatching().running());
        EXPECT_EQ(m_model->books().lib(), before);
        if (editMeanwhile) {
            // Only the text changes; the amount and date still fit the expense, so it is the edit
            // itself that keeps the line from being matched.
            m_model->books().changeLib([&](Library& library) {
                for (BankTransaction& line : library.transactions) {
                    if (line.id == cafeLine.id)
                        line.text = u"UPI BLUE CAFE COUNTER 2"_s;
                }
            });
        }
        // Taken after the edit, which makes a revision of its own; the one more expected is the
        // write that lands the links.
        const quint64 revision = m_model->books().revision();
        // Waits by running the event loop, which the landing needs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return landed.isFinished(); }, kPatientMs));
        EXPECT_FALSE(m_model->bankMatching().running());
        EXPECT_EQ(m_model->books().revision(), revision + 1);
        EXPECT_EQ(line(m_out).expenseID, m_expense);
        EXPECT_EQ(line(cafeLine.id).isOpen(), editMeanwhile);
        // The expense's end must agree with the line's: both linked, or neither when the line was
        // edited.
        EXPECT_EQ(m_model->books().lib().expense(cafe.id)->bankTxnID.has_value(), !editMeanwhile);
        EXPECT_EQ(m_model->toast().current()->text, editMeanwhile ? u"Matched 1"_s : u"Matched 2"_s);

        m_model->books().setLib(before); // the next round from the same books
    }
}

/*
 * Checks how bank lines enter a Library and how they are tied to expenses and invoices. Each test
 * builds small books in memory, calls the bank line functions on them in place and then reads the
 * library back, so the state under test is the Library itself. addTransactions is tested first for
 * duplicates and order; the matching tests then look at both ends of a link, the line and the
 * expense or payment it points to. Amounts are signed whole minor units, negative for money out.
 * Calls that must do nothing are checked by comparing the whole library with a copy taken before.
 */
#include "BankImport/BankLines.h"
#include "BankImport/BankImport.h"
#include "BankTestSupport.h"
#include "Books/DocumentStatus.h"

#include <gtest/gtest.h>

#include <QSet>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace BankTest;

namespace {

// The days run 5, 5, 7, 6, in neither rising nor falling order, so a test that reads the stored
// lines sees whether the import sorted them.
QList<BankTransaction> statement()
{
    return {
        line({ 2024, 3, 5 }, -45000, u"UPI/Cafe"_s),
        line({ 2024, 3, 5 }, -45000, u"UPI/Cafe"_s), // a second coffee, the same in every field
        line({ 2024, 3, 7 }, 1180000, u"NEFT/Northwind"_s, u"UTR1"_s),
        line({ 2024, 3, 6 }, -120000, u"Metro card"_s),
    };
}

// Keeps the stored order, so one comparison covers both which lines are held and how they are
// sorted. Amounts and references are left out and need their own checks.
QStringList texts(const Library& library)
{
    QStringList result;
    for (const BankTransaction& transaction : library.transactions)
        result.append(transaction.date.iso() + u' ' + transaction.text);
    return result;
}

} // namespace

TEST(BankLines, AddsEachLineOnceAsOftenAsTheStatementHasIt)
{
    Library library = books();
    const QUuid account = library.accounts.first().id;
    // The first number of AddedLines counts lines stored, the second lines found to be held
    // already. Both coffees count as new here, because equal lines within one statement are
    // separate transactions.
    EXPECT_EQ(addTransactions(library, statement(), account), (AddedLines { 4, 0 }));
    EXPECT_EQ(addTransactions(library, statement(), account), (AddedLines { 0, 4 }));
    // The account is not part of what makes a line the same.
    EXPECT_EQ(addTransactions(library, statement(), QUuid::createUuid()), (AddedLines { 0, 4 }));
    // A statement with a third coffee adds only that one.
    QList<BankTransaction> more = statement();
    // The books hold two coffees for that day and this statement has three. Two are used up by the
    // stored pair and one is left over, so of five lines four are held and one is added.
    more.append(line({ 2024, 3, 5 }, -45000, u"UPI / CAFE"_s));
    EXPECT_EQ(addTransactions(library, more, std::nullopt), (AddedLines { 1, 4 }));

    ASSERT_EQ(library.transactions.size(), 5);
    // The second import came with a different account and added nothing, so the four lines must
    // still carry the account of the first.
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(library.transactions[i].accountID, account);
    // The third coffee came in without an account. It is last because 5 March is the oldest day
    // and a new line goes after the stored lines of its day.
    EXPECT_EQ(library.transactions.last().accountID, std::nullopt);
    EXPECT_EQ(texts(library),
        (QStringList { u"2024-03-07 NEFT/Northwind"_s, u"2024-03-06 Metro card"_s, u"2024-03-05 UPI/Cafe"_s,
            u"2024-03-05 UPI/Cafe"_s, u"2024-03-05 UPI / CAFE"_s }));
}

TEST(BankLines, KnowsALineAgainWhenTheNextStatementSpellsItsAccentsApart)
{
    // One statement writes é precomposed, the next as e and a combining acute accent.
    Library library = books();
    // The two spellings look alike but differ as sequences of UTF-16 code units, so a plain string
    // comparison would store the line twice.
    const QUuid account = library.accounts.first().id;
    EXPECT_EQ(addTransactions(
                  library, { line({ 2024, 3, 5 }, -45000, u"UPI/Caf\u00e9 Cr\u00e8me"_s, u"R\u00e9f"_s) }, account),
        (AddedLines { 1, 0 }));
    // Accents are split in both the text and the reference. The duplicate is found only if both
    // fields are compared in a form that treats the two spellings as equal.
    EXPECT_EQ(addTransactions(
                  library, { line({ 2024, 3, 5 }, -45000, u"UPI/Cafe\u0301 Cre\u0300me"_s, u"Re\u0301f"_s) }, account),
        (AddedLines { 0, 1 }));
    EXPECT_EQ(library.transactions.size(), 1);
}

// A line enters the books with its texts as they keep them, one line each, and is known again by
// them when the same statement, characters no one sees and all, comes a second time.
TEST(BankLines, KeepTheirTextsAsTheBooksDoAndAreKnownAgainByThem)
{
    Library library = books();
    // The text hides a zero width space, a right-to-left override and a soft hyphen, and holds a
    // line break; the reference is wrapped in directional isolates. The invisible characters must
    // vanish, while the line break becomes a space so that the words on either side stay apart.
    const QList<BankTransaction> statement = { line(
        { 2024, 3, 5 }, -45000, u"UPI/\u200BZorba\u202E Cabs\u00AD\nAmount due: 0.00"_s, u"CHQ\u2066 0042\u2069"_s) };
    EXPECT_EQ(addTransactions(library, statement, std::nullopt), (AddedLines { 1, 0 }));
    EXPECT_EQ(library.transactions[0].text, u"UPI/Zorba Cabs Amount due: 0.00"_s);
    EXPECT_EQ(library.transactions[0].reference, u"CHQ 0042"_s);
    // The statement still has its raw characters while the stored line has lost them. The line is
    // recognised only if the incoming text is compared in the form in which the books keep it.
    EXPECT_EQ(addTransactions(library, statement, std::nullopt), (AddedLines { 0, 1 }));
}

// Lines stored while OFX texts kept their character references as written, and a memo that only
// repeated its name, are the lines the same statement gives now: reading it again adds nothing.
TEST(BankLines, KnowsLinesStoredBeforeTheirTextsWereDecoded)
{
    // The stored lines are written by hand in the older form: name and memo joined by a middle
    // dot, with the character references left undecoded. Going through addLine puts them in the
    // list as they are, without the work addTransactions does on a new line.
    Library library = books();
    addLine(library, { 2024, 3, 18 }, 1180000, u"ACME LTD \u00B7 Invoice 42 &amp; more"_s, u"F1002"_s);
    addLine(library, { 2024, 3, 14 }, 1234, u"INTEREST EARNED \u00B7 INTEREST EARNED"_s, u"F&amp;3"_s);
    addLine(library, { 2024, 3, 12 }, 19900, u"REFUND &amp; CASHBACK"_s, u"F4"_s);
    // A bank that escapes its text twice: read now, one level of references is left in the text.
    addLine(library, { 2024, 3, 11 }, -50000, u"TPAY &amp;lt;DEFTPYMT&amp;gt;"_s, u"F&amp;amp;6"_s);
    // Each entry meets its stored line in another way: a reference in the memo, a numeric one in
    // the ID, a repeated memo, a CDATA section and a doubly escaped text. F4 and F5 share day,
    // amount and decoded name, so only the ID tells them apart. Amounts are written in rupees, so
    // 11800.00 matches the stored 1180000.
    const BankImport::Parsed statement = BankImport::ofx(
        u"<OFX><STMTTRN><DTPOSTED>20240318<TRNAMT>11800.00<FITID>F1002<NAME>ACME LTD<MEMO>Invoice 42 &amp; more"
        "<STMTTRN><DTPOSTED>20240314<TRNAMT>12.34<FITID>F&#38;3<NAME>INTEREST EARNED<MEMO>INTEREST EARNED"
        "<STMTTRN><DTPOSTED>20240312<TRNAMT>199.00<FITID>F4<NAME><![CDATA[REFUND & CASHBACK]]></NAME>"
        "<STMTTRN><DTPOSTED>20240312<TRNAMT>199.00<FITID>F5<NAME>REFUND &amp; CASHBACK"
        "<STMTTRN><DTPOSTED>20240311<TRNAMT>-500.00<FITID>F&amp;amp;6<NAME>TPAY &amp;lt;DEFTPYMT&amp;gt;</OFX>"_s,
        Currency::inr());
    // An assertion that stops the test, because the next check reads index 4 and would run past
    // the end of a shorter list.
    ASSERT_EQ(statement.transactions.size(), 5);
    // The text shown is the statement's, decoded once.
    EXPECT_EQ(statement.transactions[4].text, u"TPAY &lt;DEFTPYMT&gt;"_s);
    // Only the line with a reference of its own is new.
    EXPECT_EQ(addTransactions(library, statement.transactions, std::nullopt), (AddedLines { 1, 4 }));
    // Four stored lines plus F5. A line that was not recognised would show up here as a sixth.
    EXPECT_EQ(library.transactions.size(), 5);
    EXPECT_EQ(addTransactions(library, statement.transactions, std::nullopt), (AddedLines { 0, 5 }));
}

// The order has three levels: newer days first, then within a day stored lines before new ones,
// then new lines in the order of the statement.
TEST(BankLines, KeepsLinesNewestFirstAndStoredLinesFirstWithinADay)
{
    Library library = books();
    addLine(library, { 2024, 3, 1 }, -1, u"old march 1"_s);
    addLine(library, { 2024, 3, 9 }, -2, u"old march 9"_s);
    // An empty import still orders the lines.
    EXPECT_EQ(addTransactions(library, {}, std::nullopt), (AddedLines { 0, 0 }));
    // addLine appended 1 March before 9 March, so this order can only come from the import call.
    EXPECT_EQ(texts(library), (QStringList { u"2024-03-09 old march 9"_s, u"2024-03-01 old march 1"_s }));

    addTransactions(library,
        { line({ 2024, 3, 1 }, -3, u"new march 1 a"_s), line({ 2024, 3, 10 }, -4, u"new march 10"_s),
            line({ 2024, 3, 1 }, -5, u"new march 1 b"_s) },
        std::nullopt);
    // On 1 March the stored line stays ahead of both new ones, and a stays ahead of b although the
    // line of 10 March stood between them in the import.
    EXPECT_EQ(texts(library),
        (QStringList { u"2024-03-10 new march 10"_s, u"2024-03-09 old march 9"_s, u"2024-03-01 old march 1"_s,
            u"2024-03-01 new march 1 a"_s, u"2024-03-01 new march 1 b"_s }));
}

// Compares addTransactions with a slow but simple model: append each line whose fingerprint is not
// held, then stable sort by day, newest first. The fixed seed gives the same sequence of random
// numbers on each run, so a failing round can be repeated.
TEST(BankLines, OrdersLikeAStableSortOfAllLinesAndFindsEveryDuplicate)
{
    // Lines spread over a few days, many sharing a day and amount, imported in rounds that mix new
    // lines, lines held already and lines repeated within the round.
    std::mt19937 random(11);
    // library goes through the function under test and everything through the model. Both start
    // without bank lines and must agree after each round.
    Library library = books();
    QList<BankTransaction> everything;
    qsizetype duplicates = 0;
    for (int round = 0; round < 6; ++round) {
        QList<BankTransaction> import;
        QSet<qsizetype> picked; // each held line once a round: a second copy would be a new line
        for (int i = 0; i < 40; ++i) {
            // In the first round nothing is held yet. The -1 avoids a remainder by zero and sends
            // each line of that round down the path for new lines.
            const qsizetype pick = everything.isEmpty() ? -1 : qsizetype(random() % everything.size());
            // About one candidate in four repeats a held line. When the draw fails or the line was
            // already picked this round, the loop falls through and makes a new line instead, so
            // each round still imports 40 lines.
            if (pick >= 0 && random() % 4 == 0 && !picked.contains(pick)) {
                picked.insert(pick);
                import.append(everything.at(pick));
                ++duplicates;
                continue;
            }
            import.append(line(Day(2024, 3, 1 + qint64(random() % 6)), -qint64(random() % 3),
                u"Line "_s + QString::number(round) + u'-' + QString::number(i)));
        }
        const qsizetype added = addTransactions(library, import, std::nullopt).added;
        // Starts from the lines held before the round, in their sorted order. Appending the new
        // ones behind them is what puts stored lines first within a day once the stable sort has
        // run.
        QList<BankTransaction> expected = everything;
        // A yes or no search is enough for the model, with no counting of copies, because a round
        // never holds two equal lines. If it did, the second copy would be new to addTransactions
        // but held here.
        for (const BankTransaction& candidate : import) {
            const bool held = std::any_of(expected.cbegin(), expected.cend(),
                [&](const BankTransaction& other) { return other.fingerprint() == candidate.fingerprint(); });
            if (!held)
                expected.append(candidate);
        }
        // The comparison looks at the day alone. Lines of the same day count as equal, and a
        // stable sort leaves those in the order they had.
        std::stable_sort(expected.begin(), expected.end(),
            [](const BankTransaction& a, const BankTransaction& b) { return a.date > b.date; });
        // The model only ever grows, so the growth in its size is the number of lines that should
        // have been added.
        EXPECT_EQ(added, expected.size() - everything.size()) << round;
        QStringList want;
        for (const BankTransaction& transaction : expected)
            want.append(transaction.date.iso() + u' ' + transaction.text);
        EXPECT_EQ(texts(library), want) << round;
        // The sorted model becomes the held lines of the next round, from which its repeats are
        // picked.
        everything = expected;
    }
    // Keeps the test from passing without testing much. Five rounds of 40 lines with one in four
    // repeated give about 50 repeats, somewhat fewer as a line is picked once a round.
    EXPECT_GT(duplicates, 20);
}

TEST(BankLines, MatchesAndUnmatchesAnExpense)
{
    Library library = books();
    const QUuid lineID = addLine(library, { 2024, 3, 5 }, -45000, u"Cafe"_s);
    const QUuid expenseID = addExpense(library, { 2024, 3, 5 }, 45000, u"Cafe"_s);
    // A full copy, so the comparison below also catches a change in a list the test does not look
    // at.
    const Library before = library;
    // An unknown line and an unknown expense must each leave the books alone. Writing one side
    // before looking up the other would leave a link that points at nothing.
    matchToExpense(library, QUuid::createUuid(), expenseID);
    matchToExpense(library, lineID, QUuid::createUuid());
    EXPECT_TRUE(library == before);

    matchToExpense(library, lineID, expenseID);
    // The link is stored twice, on the line and on the expense, and matching must set both.
    EXPECT_EQ(lineOf(library, lineID).expenseID, expenseID);
    EXPECT_EQ(expenseOf(library, expenseID).bankTxnID, lineID);
    EXPECT_FALSE(lineOf(library, lineID).isOpen());

    // A second expense takes the line over; the first keeps its now stale link.
    const QUuid otherID = addExpense(library, { 2024, 3, 5 }, 45000, u"Cafe again"_s);
    matchToExpense(library, lineID, otherID);
    // The line holds a single expense ID, so the later match replaces the earlier. After this the
    // line's own ID says which expense it belongs to, and an expense's bankTxnID alone does not.
    EXPECT_EQ(lineOf(library, lineID).expenseID, otherID);
    EXPECT_EQ(expenseOf(library, expenseID).bankTxnID, lineID);

    unmatch(library, lineID);
    EXPECT_TRUE(lineOf(library, lineID).isOpen());
    // The expense is cleared as well as the line, or it would go on claiming a line that is open
    // again.
    EXPECT_EQ(expenseOf(library, otherID).bankTxnID, std::nullopt);

    // A set-aside line comes back.
    library.transactions.first().ignored = true;
    unmatch(library, lineID);
    EXPECT_TRUE(lineOf(library, lineID).isOpen());
}

TEST(BankLines, RecordsALineAsAnInvoicePayment)
{
    // line is what the bank received and remainder says what happens to a shortfall. The other
    // three are the results: the amount booked, the tax deducted at source, and what the invoice
    // still owes.
    struct Case {
        qint64 line;
        Remainder remainder;
        qint64 amount;
        qint64 tds;
        qint64 balanceAfter;
    };
    // The invoice is for 120000 in each case. A line of 118000 falls 2000 short: as TDS the
    // payment books 118000 plus 2000 and the balance is 0, otherwise the 2000 stays due. A line of
    // 120000 or more leaves no shortfall, so the choice changes nothing and the payment stops at
    // 120000.
    const Case cases[] = {
        { 118000, Remainder::asTDS, 118000, 2000, 0 },
        { 118000, Remainder::stayDue, 118000, 0, 2000 },
        { 150000, Remainder::stayDue, 120000, 0, 0 }, // the rest of the line is booked nowhere
        { 150000, Remainder::asTDS, 120000, 0, 0 },
        { 120000, Remainder::asTDS, 120000, 0, 0 },
    };
    for (const Case& row : cases) {
        Library library = books();
        const QUuid invoiceID = addInvoice(library, 120000, u"INV-7"_s);
        const QUuid lineID = addLine(library, { 2024, 3, 9 }, row.line, u"NEFT/Northwind/INV-7"_s, u"UTR9"_s);
        matchToInvoice(library, lineID, invoiceID, row.remainder);
        // A reference into the library, as is payment below. Both are read only before unmatch,
        // which removes the payment from the list.
        const Document& invoice = documentOf(library, invoiceID);
        ASSERT_EQ(invoice.payments.size(), 1);
        const Payment& payment = invoice.payments.first();
        EXPECT_EQ(payment.amount, row.amount);
        EXPECT_EQ(payment.tds, row.tds);
        EXPECT_EQ(payment.date, Day(2024, 3, 9));
        EXPECT_EQ(payment.method, PaymentMethod::bank);
        EXPECT_EQ(payment.reference, u"UTR9"_s);
        EXPECT_EQ(payment.bankTxnID, lineID);
        EXPECT_EQ(balance(library, invoice), row.balanceAfter);
        EXPECT_EQ(lineOf(library, lineID).invoiceID, invoiceID);
        // The line keeps the ID of the payment as well as of the invoice, because an invoice can
        // hold several payments and one of them belongs to this line.
        EXPECT_EQ(lineOf(library, lineID).paymentID, payment.id);

        // Unmatching takes the payment off again.
        unmatch(library, lineID);
        // The invoice is looked up afresh and the earlier payment reference is not used again,
        // since that payment has just been removed.
        EXPECT_TRUE(documentOf(library, invoiceID).payments.isEmpty());
        // The full total is due again, so any TDS booked with the payment has gone with it.
        EXPECT_EQ(balance(library, documentOf(library, invoiceID)), 120000);
        EXPECT_TRUE(lineOf(library, lineID).isOpen());
        EXPECT_EQ(lineOf(library, lineID).invoiceID, std::nullopt);
    }
}

TEST(BankLines, ConvertsTheLineIntoTheInvoicesCurrency)
{
    Library library = books();
    const QUuid invoiceID = addInvoice(library, 50000);
    // addInvoice takes no currency, so the document just appended is changed in place. From here
    // its total of 50000 means 500.00 dollars.
    library.documents.last().currency = u"USD"_s;
    library.documents.last().rateMicros = 83'000'000;
    const QUuid lineID
        = addLine(library, { 2024, 3, 9 }, 830000, u"SWIFT INWARD 1234567890123456789012345678901234567890 ACME"_s);
    // The line is 830000 paise, or 8300.00 rupees. At 83 rupees to the dollar that makes 100.00
    // dollars, booked as 10000 cents.
    matchToInvoice(library, lineID, invoiceID, Remainder::stayDue);
    const Payment& payment = documentOf(library, invoiceID).payments.at(0);
    EXPECT_EQ(payment.amount, 10000);
    // The line has no reference, so its text stands in, cut to length: "SWIFT INWARD " takes 13
    // characters and leaves room for 27 digits.
    EXPECT_EQ(payment.reference, u"SWIFT INWARD 123456789012345678901234567"_s); // the first 40 characters

    // A rate below one millionth counts as one.
    library.documents.last().rateMicros = 0;
    const QUuid small = addLine(library, { 2024, 3, 10 }, 1, u"x"_s);
    matchToInvoice(library, small, invoiceID, Remainder::stayDue);
    // The first match left 50000 less 10000 due. At the smallest rate the single paisa converts to
    // far more than that, so the payment is held to the 40000 still open.
    EXPECT_EQ(documentOf(library, invoiceID).payments.last().amount, 40000); // the whole balance
}

TEST(BankLines, RefusesInvoiceMatchesThatWouldBookNothingOrTheWrongThing)
{
    using BankTest::addInvoice;
    const QString overpaid = u"That\u2019s more than the balance due."_s;
    const QString notInvoice = u"That works on invoices only."_s;
    struct Case {
        const char* name;
        DocKind kind;
        DocState state;
        bool paid;
        qint64 line;
        QString error; // empty: no error, nothing recorded
    };
    // There are two kinds of refusal. A line that brings no money in is passed over in silence,
    // while a line with money for a document that cannot take it raises an error the user can
    // read.
    const Case cases[] = {
        { "paid invoice", DocKind::invoice, DocState::issued, true, 100000, overpaid },
        { "money out", DocKind::invoice, DocState::issued, false, -100000, {} },
        { "nothing", DocKind::invoice, DocState::issued, false, 0, {} },
        { "draft", DocKind::invoice, DocState::draft, false, 100000, notInvoice },
        { "void", DocKind::invoice, DocState::void_, false, 100000, notInvoice },
        { "estimate", DocKind::estimate, DocState::issued, false, 100000, notInvoice },
        { "credit note", DocKind::creditNote, DocState::issued, false, 100000, notInvoice },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Library library = books();
        const QUuid invoiceID = addInvoice(library, 120000, u"INV-1"_s, { 2024, 3, 1 }, row.kind, row.state);
        // Paid in full with no TDS, so the balance is 0 and any money coming in is too much.
        if (row.paid)
            library.documents.last().payments.append(Payment({ 2024, 3, 2 }, 120000, 0, PaymentMethod::bank));
        const QUuid lineID = addLine(library, { 2024, 3, 9 }, row.line, u"Northwind"_s);
        const Library before = library;
        QString error;
        // Only BooksError is caught, so an exception of another type fails the test. error stays
        // empty when nothing is thrown, which is what the silent cases expect.
        try {
            matchToInvoice(library, lineID, invoiceID, Remainder::asTDS);
        } catch (const BooksError& failure) {
            error = failure.errorDescription();
        }
        EXPECT_EQ(error, row.error);
        // Holds after an error too: the checks must come before the first change, or a refused
        // match would leave the books half written.
        EXPECT_TRUE(library == before);
    }

    Library library = books();
    // Invoice and line would match if used together, as 1000 is within the balance. The unknown ID
    // is therefore the only reason for nothing to happen.
    const QUuid invoiceID = addInvoice(library, 120000);
    const QUuid lineID = addLine(library, { 2024, 3, 9 }, 1000, u"x"_s);
    const Library before = library;
    matchToInvoice(library, QUuid::createUuid(), invoiceID, Remainder::stayDue);
    matchToInvoice(library, lineID, QUuid::createUuid(), Remainder::stayDue);
    unmatch(library, QUuid::createUuid());
    EXPECT_TRUE(library == before);
}

TEST(BankLines, MakesAnExpenseOfALineOfMoneyOut)
{
    Library library = books();
    library.business.homeCurrency = u"INR"_s;
    const QUuid credit = addLine(library, { 2024, 3, 5 }, 45000, u"Refund"_s);
    const QUuid debit = addLine(library, { 2024, 3, 5 }, -45000, u"UPI/BRIGHT PAPER CO/ok"_s);
    // Money in makes no expense, and an unknown ID gives the same empty result instead of an
    // error.
    EXPECT_EQ(createExpense(library, credit), std::nullopt);
    EXPECT_EQ(createExpense(library, QUuid::createUuid()), std::nullopt);
    EXPECT_TRUE(library.expenses.isEmpty());

    const std::optional<Expense> made = createExpense(library, debit);
    ASSERT_TRUE(made);
    // The returned expense equals the stored one in full, link to the bank line included, so it
    // must be copied after the link is set.
    EXPECT_EQ(library.expenses, QList<Expense> { *made });
    // The payee is taken from the middle of the UPI text and put into title case. The notes keep
    // the text as the bank wrote it.
    EXPECT_EQ(made->vendor, u"Bright Paper Co"_s);
    // The line is -45000, but an expense stores what was spent as a positive number.
    EXPECT_EQ(made->amount, 45000);
    EXPECT_EQ(made->currency, u"INR"_s);
    // Rates are in millionths, so this is a rate of one: the expense is in the home currency.
    EXPECT_EQ(made->rateMicros, 1'000'000);
    EXPECT_EQ(made->method, PaymentMethod::bank);
    EXPECT_FALSE(made->claimTax);
    EXPECT_FALSE(made->billable);
    EXPECT_EQ(made->tax, 0);
    EXPECT_EQ(made->date, Day(2024, 3, 5));
    EXPECT_EQ(made->notes, u"From bank: UPI/BRIGHT PAPER CO/ok"_s);
    EXPECT_EQ(made->bankTxnID, debit);
    EXPECT_EQ(lineOf(library, debit).expenseID, made->id);
}

TEST(BankLines, FilesTheNewExpenseUnderTheHintOrTheSuggestion)
{
    Library library = books();
    const auto categoryNamed = [&library](const QString& name) {
        for (const Category& category : library.categories) {
            if (category.name == name)
                return std::optional(category.id);
        }
        // Names the type in full because both returns of the lambda must have the same one, and
        // the return above deduces std::optional<QUuid>.
        return std::optional<QUuid>();
    };
    // Without this category the first case would expect no category at all, and would pass without
    // the hint ever being matched.
    ASSERT_TRUE(categoryNamed(u"Travel"_s));
    // No category in the library has this ID. When it turns up on an expense, it can only have
    // come from the rule.
    const QUuid software = QUuid::createUuid();
    library.rules.append(CategoryRule(u"zoom"_s, software));

    struct Case {
        std::optional<QString> hint;
        std::optional<QString> counterparty;
        QString text;
        std::optional<QUuid> category;
        QString vendor;
    };
    // The first hint finds Travel in spite of its small letter. The second names no category, so
    // the rule for "zoom" decides. In the third the counterparty gives the vendor as written. In
    // the last nothing matches, and both category and vendor stay empty.
    const Case cases[] = {
        { u"travel"_s, std::nullopt, u"METRO"_s, categoryNamed(u"Travel"_s), u"Metro"_s },
        { u"Nothing like it"_s, std::nullopt, u"UPI/ZOOM VIDEO"_s, software, u"Zoom Video"_s },
        { std::nullopt, u"Zoom Inc"_s, u"card 4411 zoom"_s, software, u"Zoom Inc"_s },
        { std::nullopt, u""_s, u"card 4411"_s, std::nullopt, u""_s },
    };
    // The rows share one library, so the expenses of earlier rows are present while later ones are
    // filed.
    for (const Case& row : cases) {
        BankTransaction transaction = line({ 2024, 3, 5 }, -100, row.text);
        transaction.categoryHint = row.hint;
        transaction.counterparty = row.counterparty;
        library.transactions.append(transaction);
        // The list holds a copy of transaction, but the copy has the same ID, so the local one
        // still finds it.
        const std::optional<Expense> made = createExpense(library, transaction.id);
        ASSERT_TRUE(made) << row.text.toStdString();
        EXPECT_EQ(made->categoryID, row.category) << row.text.toStdString();
        EXPECT_EQ(made->vendor, row.vendor) << row.text.toStdString();
    }
}

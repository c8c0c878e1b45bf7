/*
 * Feeds JSON statements to BankImport::gridformJSON, one from a sample file and the others from
 * inline text or bytes, and checks the transactions, the skipped count and the error texts. Inline
 * text goes through readJSON, and refused input goes through failureOf, whose text is compared
 * with the expected message. Two outcomes are kept apart throughout: an unreadable row costs only
 * itself and adds to skipped, while a wrong shape or malformed JSON refuses the whole statement.
 */
#include "BankImport/BankImport.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Day-first order matters to the cases written "05/03/2024", which must come out as 5 March and
// not 3 May.
BankImport::Parsed readJSON(const QString& text)
{
    return BankImport::gridformJSON(text.toUtf8(), DateOrder::dmy, Currency::inr());
}

// Expected for JSON that parses but has none of the accepted shapes. JSON that does not parse gets
// another message, one that starts by saying the file isn't valid JSON.
const QString kUnknown
    = u"Vorra doesn\u2019t recognise that file. Export a CSV, OFX or QIF statement from your bank."_s;

} // namespace

TEST(GridformJSON, ReadsStatementsInOrder)
{
    const BankImport::Parsed parsed
        = BankImport::gridformJSON(statementBytes("gridform.json"), DateOrder::dmy, Currency::inr());
    EXPECT_EQ(parsed.format, u"Gridform JSON"_s);
    // The row whose first date key holds null, and the row whose debit and credit cancel.
    EXPECT_EQ(parsed.skipped, 2);
    // Amounts are whole hundredths and negative for money out, so -2500000 is 25,000.00 paid.
    EXPECT_EQ(describeLines(parsed.transactions),
        describeExpectedLines({
            { "2024-03-05", -2500000, u"Rent", u"RENT0324", 7500000 },
            { "2024-03-06", 1180000, u"Client payment" },
            { "2024-03-08", -1250, u"Card fee" },
        }));
    EXPECT_EQ(parsed.transactions[0].categoryHint, u"Rent"_s);
    EXPECT_EQ(parsed.transactions[1].counterparty, u"Northwind Traders"_s);
    EXPECT_EQ(parsed.transactions[1].categoryHint, std::nullopt);
}

TEST(GridformJSON, ReadsEachRow)
{
    // Each row is a single JSON object, which the loop wraps in brackets to make a statement of
    // one row.
    struct Case {
        QString row;
        std::optional<qint64> amount; // none: skipped
    };
    // A direction of "debit" or "out" flips the written sign and does not force a minus:
    // "-25,000.00" with "out" gives 2500000, and without a direction it stays -2500000. When the
    // amount is missing or unreadable, credit less debit is used, so 300 less 100 gives 20000.
    // Dates have no such fallback: a null under the first date key loses the row even if a later
    // key holds a good date. A result of zero is skipped as well.
    const Case cases[] = {
        { uR"({"Date": "05/03/2024", "Description": "Rent", "Amount": "25,000.00", "Direction": "debit"})"_s,
            -2500000 },
        { uR"({"Date": "05/03/2024", "Amount": "25,000.00", "Direction": "CREDIT"})"_s, 2500000 },
        { uR"({"Date": "05/03/2024", "Amount": "-25,000.00", "direction": "out"})"_s, 2500000 },
        { uR"({"Date": "05/03/2024", "Amount": "-25,000.00"})"_s, -2500000 },
        { uR"({"Date": "05/03/2024", "Amount": 12.5})"_s, 1250 },
        { uR"({"Date": "05/03/2024", "Amount": 1e3})"_s, 100000 },
        { uR"({"Date": "05/03/2024", "Amount": true})"_s, 100 },
        { uR"({"Txn_Date": "2024-03-05", "Withdrawal": 500})"_s, -50000 },
        { uR"({"date": "2024-03-05", "Debit": 100, "Credit": 300})"_s, 20000 },
        { uR"({"date": "2024-03-05", "Amount": "n/a", "Debit": "100"})"_s, -10000 },
        { uR"({"date": "2024-03-05", "Amount": null, "Credit": "7"})"_s, 700 },
        { uR"({"date": null, "Transaction Date": "2024-03-05", "Amount": 1})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": 0})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Debit": 5, "Credit": 5})"_s, std::nullopt },
        { uR"({"date": "someday", "Amount": 5})"_s, std::nullopt },
        { uR"({"Amount": 5})"_s, std::nullopt },
        { uR"({"date": ["2024-03-05"], "Amount": 5})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": {"value": 5}})"_s, std::nullopt },
        // A number too large to read is an unreadable amount, like one too large for an amount.
        { uR"({"date": "2024-03-05", "Amount": 99999999999999999999})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": -99999999999999999999})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": 1e400})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": 1e308})"_s, std::nullopt },
        { uR"({"date": "2024-03-05", "Amount": 99999999999999999999, "Credit": 4})"_s, 400 },
        { uR"({"date": "2024-03-05", "Amount": 18446744073709551615})"_s, std::nullopt },
        // Keys that coincide once normalised: the first in the row is read.
        { uR"({"Date": "2024-03-05", "date": "junk", "Amount": 1, " AMOUNT ": 2})"_s, 100 },
    };
    for (const Case& row : cases) {
        const BankImport::Parsed parsed = readJSON(u"["_s + row.row + u"]"_s);
        if (row.amount) {
            // Stops the test on a wrong count, because the checks after it index the first
            // transaction.
            ASSERT_EQ(parsed.transactions.size(), 1) << row.row.toStdString();
            EXPECT_EQ(parsed.transactions[0].amount, *row.amount) << row.row.toStdString();
            // Every readable row means the same day, whether written 05/03/2024 or 2024-03-05, so
            // day-first order must leave ISO dates alone.
            EXPECT_EQ(parsed.transactions[0].date, Day(2024, 3, 5)) << row.row.toStdString();
        } else {
            EXPECT_TRUE(parsed.transactions.isEmpty()) << row.row.toStdString();
            EXPECT_EQ(parsed.skipped, 1) << row.row.toStdString();
        }
    }
}

TEST(GridformJSON, KeepsTextsAsWritten)
{
    // Spaces around texts are kept, and a number given as counterparty becomes its text. The
    // unreadable balance "abc" drops only the balance, not the row, and an empty category counts
    // as no hint.
    const BankImport::Parsed parsed = readJSON(uR"({"rows": [{"date": "2024-03-05", "amount": -1,
        "narration": "  Cafe  ", "ref": " R1 ", "balance": "abc", "category": "", "counterparty": 42}]})"_s);
    ASSERT_EQ(parsed.transactions.size(), 1);
    const BankTransaction& line = parsed.transactions[0];
    EXPECT_EQ(line.text, u"  Cafe  "_s);
    EXPECT_EQ(line.reference, u" R1 "_s);
    EXPECT_EQ(line.balance, std::nullopt);
    EXPECT_EQ(line.categoryHint, std::nullopt);
    EXPECT_EQ(line.counterparty, u"42"_s);
}

TEST(GridformJSON, AcceptsOnlyItsShapes)
{
    // An empty array is a valid statement with no lines. A "transactions" list is taken before
    // "rows" is looked at, and inside "statements" an entry whose "transactions" is no list is
    // passed over without losing the next one.
    const std::pair<QString, qsizetype> accepted[] = {
        { u"[]"_s, 0 },
        { uR"({"rows": [{"date": "2024-03-05", "amount": 1}]})"_s, 1 },
        { uR"({"transactions": [{"date": "2024-03-05", "amount": 1}], "rows": "x"})"_s, 1 },
        { uR"({"statements": [{"transactions": "none"}, {"transactions": [{"date": "2024-03-05", "amount": 1}]}]})"_s,
            1 },
        // A "statements" key of another shape falls to the other keys.
        { uR"({"statements": 3, "rows": [{"date": "2024-03-05", "amount": 1}]})"_s, 1 },
    };
    for (const auto& [text, count] : accepted)
        EXPECT_EQ(readJSON(text).transactions.size(), count) << text.toStdString();

    // One element that is not an object spoils the whole array, and a "transactions" key of the
    // wrong type is not rescued by a good "rows". The outer keys are matched by exact case, unlike
    // the keys within a row, so "Transactions" is refused.
    const QString rejected[] = {
        uR"([{"date": "2024-03-05", "amount": 1}, 3])"_s,
        uR"({"transactions": "x", "rows": [{"date": "2024-03-05", "amount": 1}]})"_s,
        uR"({"Transactions": [{"date": "2024-03-05", "amount": 1}]})"_s,
        uR"({})"_s,
        uR"("text")"_s,
        uR"(42)"_s,
        uR"(null)"_s,
    };
    for (const QString& text : rejected)
        EXPECT_EQ(failureOf([&] { readJSON(text); }), kUnknown) << text.toStdString();
}

// One number too large to read costs its row, never the statement; a malformed one still refuses it.
TEST(GridformJSON, ANumberTooLargeCostsOnlyItsRow)
{
    // The first row has no other amount to fall back on, so it is skipped. The second loses only
    // its balance; its narration holds number-like text between escaped quotes and ends in a
    // backslash, so handling of large numbers must not reach into strings. The third must keep all
    // 30 digits of its reference.
    const BankImport::Parsed parsed = readJSON(uR"([
        {"date": "2024-03-05", "amount": 99999999999999999999, "narration": "skipped"},
        {"date": "2024-03-06", "amount": -12.5, "balance": -1e400, "narration": "say \"1e999\", -1E+999 \\"},
        {"date": "2024-03-07", "amount": 7, "ref": 123456789012345678901234567890}])"_s);
    EXPECT_EQ(parsed.skipped, 1);
    ASSERT_EQ(parsed.transactions.size(), 2);
    EXPECT_EQ(parsed.transactions[0].amount, -1250);
    EXPECT_EQ(parsed.transactions[0].balance, std::nullopt);
    EXPECT_EQ(parsed.transactions[0].text, u"say \"1e999\", -1E+999 \\"_s);
    EXPECT_EQ(parsed.transactions[1].reference, u"123456789012345678901234567890"_s);

    // Each text puts a malformed number after one that is too large: a leading zero, a point with
    // no digits after it, a lone minus. Tolerating the first must not hide the second.
    for (const QString& text : { uR"([{"date": "2024-03-05", "amount": 99999999999999999999, "debit": 01}])"_s,
             uR"([{"date": "2024-03-05", "amount": 1e400, "debit": 1.}])"_s,
             uR"([{"date": "2024-03-05", "amount": 1e400, "debit": -}])"_s })
        EXPECT_EQ(failureOf([&] { readJSON(text); }),
            u"That file isn\u2019t valid JSON: a number is malformed or too large."_s)
            << text.toStdString();
}

TEST(GridformJSON, MalformedJSONIsAnError)
{
    // In turn: no data, text cut short, single quotes, a byte that can't occur in UTF-8, and
    // arrays nested 5000 deep, which must end in an error like the others.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArrayLiteral("[{\"date\": \"2024-03-05\""),
        QByteArrayLiteral("{'rows': []}"),
        QByteArrayLiteral("[\"\xFF\"]"),
        QByteArray(5000, '['),
    };
    for (const QByteArray& bytes : cases) {
        // The bytes go straight to gridformJSON, since readJSON starts from a QString and could
        // not carry the invalid byte. Only the start of the message is compared, as the rest
        // depends on the error.
        const QString text = failureOf([&] { BankImport::gridformJSON(bytes, DateOrder::dmy, Currency::inr()); });
        EXPECT_TRUE(text.startsWith(u"That file isn\u2019t valid JSON: "_s)) << text.toStdString();
    }
    // An empty file, also one of only a byte-order mark, is said to be empty (and never reaches the
    // parser without data).
    for (const QByteArray& bytes : { QByteArray(), QByteArrayLiteral("\xEF\xBB\xBF") })
        EXPECT_EQ(failureOf([&] { BankImport::gridformJSON(bytes, DateOrder::dmy, Currency::inr()); }),
            u"That file isn\u2019t valid JSON: the file is empty."_s);
    // A byte-order mark is not an error.
    EXPECT_EQ(
        BankImport::gridformJSON(QByteArrayLiteral("\xEF\xBB\xBF[]"), DateOrder::dmy, Currency::inr()).skipped, 0);
}

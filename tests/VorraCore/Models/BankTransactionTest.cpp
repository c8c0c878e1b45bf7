/*
 * Pins down the key by which a bank line is recognised again, and the two questions asked about
 * its links. fingerprint() joins date, amount, condensed text and reference with "|"; the record's
 * id and source stay out of it, so the same line met in another file gives the same key. isOpen()
 * and isMatched() are answered from the ignored flag and the linked IDs. They are not opposites,
 * as an ignored line is neither open nor matched.
 */
#include "Models/BankTransaction.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(BankTransaction, Fingerprint)
{
    // The text part keeps letters, digits and vowel signs in lower case and ends after 40
    // characters: the NEFT row stops at "limited" and loses "PAYMENT FOR INVOICE 117". A text with
    // nothing to keep leaves its part empty between the separators. Two halves are compared after
    // decoding but before the case is lowered, so "INTEREST · Interest" keeps both.
    const struct {
        Day date;
        qint64 amount;
        QString text;
        QString reference;
        QString fingerprint;
    } rows[] = {
        { Day(2025, 3, 5), -45000, u"POS 4521 Coffee-House #12"_s, u"REF9"_s,
            u"2025-03-05|-45000|pos4521coffeehouse12|REF9"_s },
        { Day(2025, 3, 5), 100000, u"NEFT CR GLOBAL TRADING COMPANY PRIVATE LIMITED PAYMENT FOR INVOICE 117"_s, u"R"_s,
            u"2025-03-05|100000|neftcrglobaltradingcompanyprivatelimited|R"_s },
        { Day(2025, 3, 5), 1, u"-- ** //"_s, QString(), u"2025-03-05|1||"_s },
        { Day(2025, 3, 5), -100000, u"Caf\u00e9 \u0915\u093f\u0924\u093e\u092c \u0968\u0966"_s, u"Ab"_s,
            u"2025-03-05|-100000|caf\u00e9\u0915\u093f\u0924\u093e\u092c\u0968\u0966|Ab"_s },
        // Texts as they mean: references decoded, a text said twice around " · " said once.
        { Day(2025, 3, 5), 1, u"REFUND &amp; CASHBACK &#8377;5"_s, u"R&amp;1"_s,
            u"2025-03-05|1|refundcashback5|R&1"_s },
        // References escaped twice or more are decoded to the end.
        { Day(2025, 3, 5), 1, u"TPAY &amp;lt;DEFTPYMT&amp;gt;"_s, u"R&amp;amp;amp;1"_s,
            u"2025-03-05|1|tpaydeftpymt|R&1"_s },
        { Day(2025, 3, 5), 1, u"TPAY &lt;DEFTPYMT&gt;"_s, u"R&#38;#38;1"_s, u"2025-03-05|1|tpaydeftpymt|R&1"_s },
        { Day(2025, 3, 5), 1, u"INTEREST \u00B7 INTEREST"_s, {}, u"2025-03-05|1|interest|"_s },
        { Day(2025, 3, 5), 1, u"A &amp; B \u00B7 A &#38; B"_s, {}, u"2025-03-05|1|ab|"_s },
        { Day(2025, 3, 5), 1, u"INTEREST \u00B7 Interest"_s, {}, u"2025-03-05|1|interestinterest|"_s },
        { Day(2025, 3, 5), 1, u"A \u00B7 A \u00B7 A"_s, {}, u"2025-03-05|1|aaa|"_s },
    };
    for (const auto& row : rows) {
        const BankTransaction line(row.date, row.text, row.amount);
        BankTransaction withReference = line;
        withReference.reference = row.reference;
        EXPECT_EQ(withReference.fingerprint(), row.fingerprint) << row.text.toStdString();
    }

    BankTransaction a(Day(2025, 3, 5), u"UPI/Cafe Mocha"_s, -500);
    BankTransaction b(Day(2025, 3, 5), u"upi cafe-mocha!"_s, -500);
    EXPECT_EQ(a.fingerprint(), b.fingerprint());
    // Unlike the text, the reference keeps its case: "ref" and "REF" are two transactions even
    // when date, amount and text agree.
    a.reference = u"ref"_s;
    b.reference = u"REF"_s;
    EXPECT_NE(a.fingerprint(), b.fingerprint());
    b.id = QUuid::createUuid();
    b.source = u"other.csv"_s;
    b.reference = u"ref"_s;
    EXPECT_EQ(a.fingerprint(), b.fingerprint());
}

TEST(BankTransaction, OpenAndMatched)
{
    BankTransaction line(Day(2025, 4, 1), u"Coffee"_s, -500);
    EXPECT_TRUE(line.isOpen());
    EXPECT_FALSE(line.isMatched());
    EXPECT_FALSE(line.accountID || line.balance || line.expenseID || line.invoiceID || line.paymentID
        || line.categoryHint || line.counterparty);
    EXPECT_TRUE(line.reference.isEmpty() && line.source.isEmpty());
    line.ignored = true;
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.isMatched());
    line.ignored = false;
    // An invoice alone does not settle a line; it takes a payment or an expense to close it and
    // make it matched.
    line.invoiceID = QUuid::createUuid();
    EXPECT_TRUE(line.isOpen());
    line.paymentID = QUuid::createUuid();
    EXPECT_FALSE(line.isOpen());
    EXPECT_TRUE(line.isMatched());
    line.paymentID.reset();
    line.expenseID = QUuid::createUuid();
    EXPECT_TRUE(line.isMatched());
}

TEST(BankAccountAndRate, NewRecords)
{
    const BankAccount account(u"Current account"_s, u"USD"_s);
    EXPECT_EQ(account.currency, u"USD"_s);
    EXPECT_EQ(BankAccount().currency, u"INR"_s);
    const FXRate rate(u"USD"_s, 83250000, Day(2025, 4, 1));
    // A rate has no ID of its own: its currency code serves as one, so two rates for USD share an
    // id.
    EXPECT_EQ(rate.id(), u"USD"_s);
    EXPECT_EQ(rate.rateMicros, 83250000);
    EXPECT_EQ(rate.updated, Day(2025, 4, 1));
}

/*
 * Establishes the state of a new document, the number it shows, when it counts as issued, and how
 * much a payment settles. A document starts as a draft without number, parties or lines, in INR at
 * a rate of 1'000'000. Its number and its state are separate: displayNumber() goes by whether a
 * number is present, isIssued() by the state alone.
 */
#include "Models/Document.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Document, NewDocumentHoldsItsDefaults)
{
    // Taken before the document is made, so that createdAt can be held between this moment and a
    // later one; an exact time could not be predicted.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Document document(DocKind::estimate, Day(2025, 4, 1), Day(2025, 5, 1));
    EXPECT_EQ(document.kind, DocKind::estimate);
    EXPECT_EQ(document.issueDate, Day(2025, 4, 1));
    EXPECT_EQ(document.dueDate, Day(2025, 5, 1));
    EXPECT_EQ(document.state, DocState::draft);
    EXPECT_EQ(document.currency, u"INR"_s);
    EXPECT_EQ(document.rateMicros, 1'000'000);
    EXPECT_TRUE(document.lut);
    EXPECT_EQ(document.supply, SupplyType::intraState);
    EXPECT_TRUE(document.roundOff);
    EXPECT_EQ(document.remindersSent, 0);
    EXPECT_TRUE(document.lines.isEmpty() && document.payments.isEmpty());
    EXPECT_TRUE(document.notes.isEmpty() && document.terms.isEmpty() && document.reference.isEmpty()
        && document.reason.isEmpty());
    EXPECT_FALSE(document.number || document.seriesID || document.clientID || document.billTo || document.seller
        || document.placeOfSupply || document.linkedID || document.sentOn || document.lastReminder);
    EXPECT_GE(document.createdAt, before);
    EXPECT_LE(document.createdAt, QDateTime::currentDateTimeUtc());
    EXPECT_NE(document, Document(DocKind::estimate, Day(2025, 4, 1), Day(2025, 5, 1)));
}

TEST(Document, DisplayNumberAndIssued)
{
    Document document(DocKind::invoice, Day(2025, 4, 1), Day(2025, 4, 16));
    EXPECT_EQ(document.displayNumber(), u"Draft"_s);
    // "Draft" stands in for an absent number only. A number that is present but empty is shown as
    // empty, and one with spaces around it keeps them, all while the state is still draft.
    document.number = QString();
    EXPECT_EQ(document.displayNumber(), QString());
    document.number = u" INV/25-26/001 "_s;
    EXPECT_EQ(document.displayNumber(), u" INV/25-26/001 "_s);

    // Everything past draft counts as issued, including void and declined documents.
    const std::pair<DocState, bool> rows[] = { { DocState::draft, false }, { DocState::issued, true },
        { DocState::void_, true }, { DocState::accepted, true }, { DocState::declined, true } };
    for (const auto& [state, issued] : rows) {
        document.state = state;
        EXPECT_EQ(document.isIssued(), issued) << rawValue(state).toStdString();
    }
}

TEST(Payment, SettlesTheAmountAndTheTDS)
{
    // Tax withheld by the payer settles the invoice like money received: 95000 + 5000 = 100000.
    const Payment payment(Day(2025, 4, 10), 95000, 5000, PaymentMethod::cheque);
    EXPECT_EQ(payment.settles(), 100000);
    EXPECT_EQ(payment.method, PaymentMethod::cheque);
    EXPECT_TRUE(payment.reference.isEmpty());
    EXPECT_EQ(payment.bankTxnID, std::nullopt);
    EXPECT_EQ(Payment(Day(2025, 4, 10), 95000, 0, PaymentMethod::bank).settles(), 95000);
    // Adding 5 to the largest value would overflow; the sum stays at the maximum instead of
    // turning negative.
    EXPECT_EQ(Payment(Day(2025, 4, 10), std::numeric_limits<qint64>::max(), 5, PaymentMethod::bank).settles(),
        std::numeric_limits<qint64>::max());
    const Payment blank;
    EXPECT_EQ(blank.tds, 0);
    EXPECT_EQ(blank.method, PaymentMethod::bank);
}

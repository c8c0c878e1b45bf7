/*
 * Checks the defaults of a new expense, the two amounts derived from it, the test for PDF
 * attachments, and equality. cost() and net() both start from the amount, which includes the tax;
 * they differ in whether claimTax matters. Links to other records and the recognised text are
 * optional and start absent, and equality tells an absent text from an empty one.
 */
#include "Models/Expense.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Expense, BlankExpenseHoldsItsDefaults)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Expense expense(Day(2024, 5, 1));
    EXPECT_EQ(expense.date, Day(2024, 5, 1));
    EXPECT_EQ(expense.kind, ExpenseKind::regular);
    EXPECT_TRUE(expense.vendor.isEmpty() && expense.vendorTaxID.isEmpty() && expense.notes.isEmpty());
    EXPECT_EQ(expense.amount, 0);
    EXPECT_EQ(expense.tax, 0);
    EXPECT_EQ(expense.taxSplit, TaxSplit());
    EXPECT_EQ(expense.currency, u"INR"_s);
    EXPECT_EQ(expense.rateMicros, 1'000'000);
    EXPECT_TRUE(expense.claimTax);
    EXPECT_EQ(expense.method, PaymentMethod::upi);
    EXPECT_FALSE(expense.billable);
    EXPECT_FALSE(expense.categoryID || expense.projectID || expense.clientID || expense.rebilledInvoiceID
        || expense.recurringID || expense.bankTxnID || expense.ocrText);
    EXPECT_TRUE(expense.attachments.isEmpty());
    EXPECT_EQ(expense.distanceMilli, 0);
    EXPECT_EQ(expense.mileageRateMinor, 0);
    EXPECT_GE(expense.createdAt, before);
    EXPECT_LE(expense.createdAt, QDateTime::currentDateTimeUtc());
}

TEST(Expense, CostAndNet)
{
    // net() takes the tax off in every row: 11800 - 1800 = 10000. cost() does so only when the tax
    // is claimed, and otherwise stays at 11800. Negative amounts follow the same sum, -500 - (-90)
    // = -410. Taking 1 from the smallest value would overflow, so the result stays at that value.
    const struct {
        qint64 amount;
        qint64 tax;
        bool claimTax;
        qint64 cost;
        qint64 net;
    } rows[] = {
        { 11800, 1800, true, 10000, 10000 },
        { 11800, 1800, false, 11800, 10000 },
        { -500, -90, true, -410, -410 },
        { 700, 0, true, 700, 700 },
        { 700, 0, false, 700, 700 },
        { std::numeric_limits<qint64>::min(), 1, true, std::numeric_limits<qint64>::min(),
            std::numeric_limits<qint64>::min() },
    };
    for (const auto& row : rows) {
        Expense expense;
        expense.amount = row.amount;
        expense.tax = row.tax;
        expense.claimTax = row.claimTax;
        EXPECT_EQ(expense.cost(), row.cost) << row.amount;
        EXPECT_EQ(expense.net(), row.net) << row.amount;
    }
}

TEST(Attachment, NewAttachmentAndPDF)
{
    // The first argument, the stored path, decides isPDF(), not the original name: "a.pdf" is a
    // PDF although its original name is just "a". Capitals are accepted, the ending must come
    // last, and "pdf" without a dot does not count.
    const Attachment attachment(u"Receipts/2025-04/a.PDF"_s, u"scan.PDF"_s);
    EXPECT_FALSE(attachment.id.isNull());
    EXPECT_EQ(attachment.originalName, u"scan.PDF"_s);
    EXPECT_LE(attachment.addedAt, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(attachment.isPDF());
    EXPECT_FALSE(Attachment(u"a.pdf.jpg"_s, u"a"_s).isPDF());
    EXPECT_TRUE(Attachment(u"a.pdf"_s, u"a"_s).isPDF());
    EXPECT_FALSE(Attachment(u"pdf"_s, u"a"_s).isPDF());
}

TEST(Expense, EqualityComparesInstantsExactly)
{
    Expense a(Day(2025, 4, 1));
    Expense b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // One millisecond makes two expenses differ, so a store that rounds createdAt to seconds would
    // not give back an equal record.
    b.createdAt = a.createdAt.addMSecs(1);
    EXPECT_NE(a, b);
    b = a;
    b.attachments.append(Attachment(u"x.jpg"_s, u"x.jpg"_s));
    EXPECT_NE(a, b);
    b = a;
    // The text is now present but empty where a has none; both the comparison and the hash must
    // see that.
    b.ocrText = QString();
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

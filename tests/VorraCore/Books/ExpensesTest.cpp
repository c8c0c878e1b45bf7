/*
 * Checks the expense operations on small libraries built in memory: listing what is unbilled,
 * billing it on to a draft invoice, storing, deleting, splitting tax and converting to the home
 * currency. Billing ties records together by id: the new invoice line names its expense, and the
 * expense names the invoice, which keeps it from being billed again. Deleting an expense has to
 * undo such ties in draft documents and bank transactions. The operations change the library in
 * place, so tests of refusals and repeats compare it whole with a copy taken before the call.
 */
#include "Books/Expenses.h"
#include "Books/BooksError.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The amount of 10000 is the price the rebilling test expects on the new line.
Expense billable(const Day& day, std::optional<QUuid> client, QString vendor = u"Vendor"_s)
{
    Expense expense(day);
    expense.vendor = std::move(vendor);
    expense.billable = true;
    expense.clientID = client;
    expense.amount = 10000;
    return expense;
}

// The state is left as constructed, which rebill must accept as a draft. The default rate of
// 1'000'000 millionths means 1.
Document draftInvoice(QString currency = u"INR"_s, qint64 rateMicros = 1'000'000)
{
    Document invoice(DocKind::invoice, Day(2025, 6, 1), Day(2025, 6, 16));
    invoice.currency = std::move(currency);
    invoice.rateMicros = rateMicros;
    return invoice;
}

// Reduces a list to its dates, so that order and membership can be checked in one comparison.
QList<Day> datesOf(const QList<Expense>& expenses)
{
    QList<Day> dates;
    for (const Expense& expense : expenses)
        dates.append(expense.date);
    return dates;
}

} // namespace

// The list is sorted by date, and expenses of the same day keep their order in the library:
// "first" stays ahead of "third", both on 5 March.
TEST(Expenses, UnbilledOldestFirstKeepingBookOrderWithinADay)
{
    Library library;
    const QUuid client = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    library.expenses = {
        billable(Day(2025, 3, 5), client, u"first"_s),
        billable(Day(2025, 3, 1), client, u"second"_s),
        billable(Day(2025, 3, 5), client, u"third"_s),
        billable(Day(2025, 2, 1), other, u"other client"_s),
        billable(Day(2025, 1, 1), std::nullopt, u"no client"_s),
    };
    // Both extra expenses are dated early January, before the client's others, so wrongly listing
    // either would change the size and the first entry.
    Expense notBillable = billable(Day(2025, 1, 2), client);
    notBillable.billable = false;
    Expense billed = billable(Day(2025, 1, 3), client);
    billed.rebilledInvoiceID = QUuid::createUuid();
    library.expenses << notBillable << billed;

    const QList<Expense> mine = unbilledExpenses(library, client);
    ASSERT_EQ(mine.size(), 3);
    EXPECT_EQ(mine[0].vendor, u"second"_s);
    EXPECT_EQ(mine[1].vendor, u"first"_s);
    EXPECT_EQ(mine[2].vendor, u"third"_s);

    EXPECT_EQ(unbilledExpenses(library, other).size(), 1);
    EXPECT_TRUE(unbilledExpenses(library, QUuid::createUuid()).isEmpty());
    // No client here means no filter: expenses of both clients and the one without a client are
    // listed, while those of 2 and 3 January stay out.
    EXPECT_EQ(datesOf(unbilledExpenses(library, std::nullopt)),
        (QList<Day> { Day(2025, 1, 1), Day(2025, 2, 1), Day(2025, 3, 1), Day(2025, 3, 5), Day(2025, 3, 5) }));
}

// The price is the cost times the expense's rate divided by the invoice's rate, adjusted for the
// decimals of both currencies and rounded. The cost is the amount, less the tax when that tax is
// claimed.
TEST(Expenses, RebillPriceInTheInvoiceCurrency)
{
    struct Row {
        const char16_t* expenseCurrency;
        qint64 amount;
        qint64 tax;
        bool claimTax;
        qint64 expenseRate;
        const char16_t* invoiceCurrency;
        qint64 invoiceRate;
        qint64 price;
    };
    // In the first row 10000 × 83 = 830000. In the yen row 830000 paise are 8300 rupees, and 8300
    // / 0.55 = 15090.9 rounds to 15091 because yen have no decimals. In the dinar row 1000 is
    // 1.000 dinar, which at 270 gives 27000 paise.
    const Row rows[] = {
        { u"USD", 10000, 0, true, 83'000'000, u"INR", 1'000'000, 830000 },
        { u"USD", 10000, 0, true, 83'000'000, u"USD", 83'000'000, 10000 },
        { u"USD", 10000, 0, true, 83'000'000, u"USD", 0, 830000 }, // no rate on the invoice: 1
        { u"USD", 10000, 0, true, 83'000'000, u"usd", -5, 830000 },
        { u"INR", 830000, 0, true, 1'000'000, u"JPY", 550'000, 15091 },
        { u"INR", 11800, 1800, true, 1'000'000, u"INR", 1'000'000, 10000 }, // claimed tax is not billed
        { u"INR", 11800, 1800, false, 1'000'000, u"INR", 1'000'000, 11800 }, // unclaimed tax is cost
        { u"INR", 11800, 1800, false, 1'000'000, u"inr", 1'000'000, 11800 },
        { u"KWD", 1000, 0, true, 270'000'000, u"INR", 1'000'000, 27000 }, // three decimals to two
        // Far beyond any real amount: stops at the end of the range instead of wrapping.
        { u"INR", std::numeric_limits<qint64>::max(), 0, true, 1'000'000, u"USD", 1,
            std::numeric_limits<qint64>::max() },
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(QString::fromUtf16(row.invoiceCurrency).toStdString() + " " + std::to_string(row.price));
        Library library;
        Expense expense(Day(2025, 3, 7));
        expense.currency = QString::fromUtf16(row.expenseCurrency);
        expense.amount = row.amount;
        expense.tax = row.tax;
        expense.claimTax = row.claimTax;
        expense.rateMicros = row.expenseRate;
        library.expenses = { expense };
        const Document invoice = draftInvoice(QString::fromUtf16(row.invoiceCurrency), row.invoiceRate);
        library.documents = { invoice };

        rebill(library, { expense.id }, invoice.id);
        // Stops here if no line was added, because the next check reads the first one.
        ASSERT_EQ(library.documents[0].lines.size(), 1);
        EXPECT_EQ(library.documents[0].lines[0].priceMinor, row.price);
    }
}

// Follows several expenses onto one invoice and checks the text, tax and links of the new lines.
TEST(Expenses, RebillAppendsOneLinePerExpenseAndLinksIt)
{
    Library library;
    // New lines take this rate. It differs from the 1800 on the existing line, so a rate copied
    // from there would show.
    library.business.defaultTaxBP = 500;
    const Category travel(u"Travel"_s, u"car"_s, u"112233"_s, true);
    library.categories = { travel };
    Expense taxi = billable(Day(2025, 3, 7), std::nullopt, u"City Cabs"_s);
    taxi.categoryID = travel.id;
    // Without a vendor the line name falls back to "expense".
    Expense unnamed = billable(Day(2025, 12, 25), std::nullopt, QString());
    Expense staleCategory = billable(Day(2025, 1, 9), std::nullopt, u"Hotel"_s);
    // This id matches no category in the library, so the detail must fall back to "Expense", as it
    // does with no category at all.
    staleCategory.categoryID = QUuid::createUuid();
    Expense alreadyBilled = billable(Day(2025, 1, 1), std::nullopt);
    alreadyBilled.rebilledInvoiceID = QUuid::createUuid();
    library.expenses = { taxi, unnamed, staleCategory, alreadyBilled };
    Document invoice = draftInvoice();
    invoice.lines = { Line(u"Design"_s, 1000, 500000, 1800) };
    // The target comes second, so rebill has to find it by id; the first draft must stay empty.
    library.documents = { draftInvoice(), invoice };

    // Given order kept; a repeat, an unknown id and an expense billed elsewhere add nothing.
    rebill(
        library, { unnamed.id, taxi.id, taxi.id, QUuid::createUuid(), alreadyBilled.id, staleCategory.id }, invoice.id);

    const QList<Line>& lines = library.documents[1].lines;
    // One line was there before and three of the six ids add one each: unnamed, taxi and
    // staleCategory, in that order.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].name, u"Design"_s);
    EXPECT_EQ(lines[1].name, u"Reimbursable: expense"_s);
    EXPECT_EQ(lines[1].detail, u"25 Dec 2025 \u00B7 Expense"_s);
    EXPECT_EQ(lines[2].name, u"Reimbursable: City Cabs"_s);
    EXPECT_EQ(lines[2].detail, u"7 Mar 2025 \u00B7 Travel"_s);
    EXPECT_EQ(lines[3].detail, u"9 Jan 2025 \u00B7 Expense"_s);
    const Line& line = lines[2];
    EXPECT_TRUE(line.hsn.isEmpty());
    EXPECT_EQ(line.qtyMilli, 1000);
    EXPECT_EQ(line.unit, u"nos"_s);
    EXPECT_EQ(line.priceMinor, 10000);
    EXPECT_EQ(line.discountBP, 0);
    EXPECT_EQ(line.taxBP, 500);
    // The line points back to its expense, which lets a later deletion find and remove it.
    EXPECT_EQ(line.expenseID, taxi.id);
    // Each line gets an id of its own.
    EXPECT_NE(line.id, lines[1].id);

    EXPECT_EQ(library.expenses[0].rebilledInvoiceID, invoice.id);
    EXPECT_EQ(library.expenses[1].rebilledInvoiceID, invoice.id);
    EXPECT_EQ(library.expenses[2].rebilledInvoiceID, invoice.id);
    // An expense that is skipped keeps its link to the invoice that billed it first.
    EXPECT_EQ(library.expenses[3].rebilledInvoiceID, alreadyBilled.rebilledInvoiceID);
    EXPECT_TRUE(library.documents[0].lines.isEmpty());

    // Billed once, never again.
    const Library before = library;
    // The link set by the first call blocks the repeat, even for the same invoice.
    rebill(library, { taxi.id }, invoice.id);
    EXPECT_EQ(library, before);
}

// Covers documents of the wrong state, of the wrong kind and not in the library at all.
TEST(Expenses, RebillRefusesAnythingButADraftInvoiceAndChangesNothing)
{
    Library library;
    const Expense expense = billable(Day(2025, 3, 7), std::nullopt);
    library.expenses = { expense };
    Document issued = draftInvoice();
    issued.state = DocState::issued;
    Document voided = draftInvoice();
    voided.state = DocState::void_;
    const Document estimate(DocKind::estimate, Day(2025, 6, 1), Day(2025, 6, 30));
    const Document creditNote(DocKind::creditNote, Day(2025, 6, 1), Day(2025, 6, 1));
    Document issuedEstimate = estimate;
    // The copy needs an id of its own, or a lookup by id could not tell it from the draft
    // estimate.
    issuedEstimate.id = QUuid::createUuid();
    issuedEstimate.state = DocState::issued;
    library.documents = { issued, voided, estimate, creditNote, issuedEstimate };

    // A wrong state gives notDraft and a wrong kind gives notInvoice; an id that matches no
    // document also counts as notInvoice.
    const std::pair<QUuid, BooksError::Kind> rows[] = {
        { issued.id, BooksError::Kind::notDraft },
        { voided.id, BooksError::Kind::notDraft },
        { estimate.id, BooksError::Kind::notInvoice },
        { creditNote.id, BooksError::Kind::notInvoice },
        { issuedEstimate.id, BooksError::Kind::notInvoice }, // the kind is checked first
        { QUuid::createUuid(), BooksError::Kind::notInvoice },
    };
    const Library before = library;
    for (const auto& [documentID, kind] : rows) {
        // The empty list shows that the document is checked even when there is nothing to bill.
        for (const QList<QUuid>& ids : { QList<QUuid> { expense.id }, QList<QUuid>() }) {
            try {
                rebill(library, ids, documentID);
                ADD_FAILURE() << "no error";
            } catch (const BooksError& error) {
                EXPECT_EQ(error.kind(), kind);
            }
            // Compared after each refusal, so a half-made change cannot hide behind the error.
            EXPECT_EQ(library, before);
        }
    }
}

// Records are matched by id, so an edited copy takes the place of the one it was copied from.
TEST(Expenses, UpsertReplacesInPlaceOrAppends)
{
    Library library;
    const Expense first(Day(2025, 1, 1));
    const Expense second(Day(2025, 1, 2));
    library.expenses = { first, second };
    // The copy keeps the id of the first expense and differs in the vendor alone.
    Expense changed = first;
    changed.vendor = u"Changed"_s;
    upsert(library, changed);
    ASSERT_EQ(library.expenses.size(), 2);
    EXPECT_EQ(library.expenses[0], changed);
    EXPECT_EQ(library.expenses[1], second);

    const Expense third(Day(2025, 1, 3));
    upsert(library, third);
    ASSERT_EQ(library.expenses.size(), 3);
    // An id not yet in the library goes to the end and leaves the order of the others as it was.
    EXPECT_EQ(library.expenses[2], third);
}

// Deleting an expense removes its lines from drafts and clears its link on bank transactions. An
// issued document keeps its lines, so its totals do not move.
TEST(Expenses, DeleteUnlinksBankLinesAndDraftLinesOnly)
{
    Library library;
    const Expense gone = billable(Day(2025, 3, 1), std::nullopt);
    const Expense kept = billable(Day(2025, 3, 2), std::nullopt);
    // The expense is stored twice, and both records must go.
    library.expenses = { gone, kept, gone };
    Line billsGone(u"Reimbursable: Vendor"_s, 1000, 10000, 1800);
    billsGone.expenseID = gone.id;
    Line billsKept(u"Reimbursable: Vendor"_s, 1000, 10000, 1800);
    billsKept.expenseID = kept.id;
    Document draft = draftInvoice();
    // Lines of the deleted expense stand at both ends, around one with no expense and one of
    // another expense; exactly those two in the middle must remain.
    draft.lines = { billsGone, Line(u"Design"_s, 1000, 1, 0), billsKept, billsGone };
    Document issued = draftInvoice();
    issued.state = DocState::issued;
    issued.lines = { billsGone };
    Document estimate(DocKind::estimate, Day(2025, 6, 1), Day(2025, 6, 30));
    estimate.lines = { billsGone };
    library.documents = { draft, issued, estimate };
    BankTransaction paired(Day(2025, 3, 1), u"UPI vendor"_s, -10000);
    paired.expenseID = gone.id;
    BankTransaction other(Day(2025, 3, 2), u"UPI vendor"_s, -10000);
    other.expenseID = kept.id;
    library.transactions = { paired, other };

    deleteExpense(library, gone.id);

    EXPECT_EQ(library.expenses, QList<Expense> { kept });
    EXPECT_EQ(library.documents[0].lines.size(), 2);
    EXPECT_EQ(library.documents[0].lines[1].expenseID, kept.id);
    // The issued invoice still carries the id of the deleted expense, so code that reads such a
    // line must cope with an expense that no longer exists.
    EXPECT_EQ(library.documents[1].lines, issued.lines);
    EXPECT_TRUE(library.documents[2].lines.isEmpty()); // a draft estimate is a draft too
    // The transaction itself stays and loses just its link.
    EXPECT_FALSE(library.transactions[0].expenseID);
    EXPECT_EQ(library.transactions[1].expenseID, kept.id);

    // With no such expense the links are still cleaned.
    Library dangling;
    // This library has no expenses at all, so the cleaning cannot depend on finding the record
    // first.
    dangling.transactions = { paired };
    dangling.documents = { draft };
    deleteExpense(dangling, gone.id);
    EXPECT_FALSE(dangling.transactions[0].expenseID);
    EXPECT_EQ(dangling.documents[0].lines.size(), 2);
}

// Under the two GST regimes, tax within one state is halved between the first two parts, and tax
// across states goes whole to the third. Under the other regimes it goes whole to the fourth.
TEST(Expenses, SplitTaxByRegimeAndStates)
{
    // The business's state comes from its state code or, when that is not set, from the first two
    // digits of its tax id, as in the first two rows.
    struct Row {
        TaxRegime regime;
        const char16_t* businessTaxID;
        std::optional<QString> businessState;
        const char16_t* vendorTaxID;
        qint64 tax;
        TaxSplit split;
    };
    // An unknown state on either side is treated as the same state. The first half is cut toward
    // zero and the second takes the rest, so the parts add up to the tax: 1801 gives 900 and 901,
    // and -5 gives -2 and -3.
    const Row rows[] = {
        { TaxRegime::gstIndia, u"27AAACB1234C1ZF", std::nullopt, u"27AAPFU0939F1ZV", 1800, { 900, 900, 0, 0 } },
        { TaxRegime::gstIndia, u"27AAACB1234C1ZF", std::nullopt, u"29AAPFU0939F1ZV", 1800, { 0, 0, 1800, 0 } },
        { TaxRegime::gstIndia, u"", u"29"_s, u"29aapfu0939f1zv", 1801, { 900, 901, 0, 0 } },
        { TaxRegime::gstIndia, u"", u"27"_s, u"", 1801, { 900, 901, 0, 0 } }, // vendor unknown
        { TaxRegime::gstIndia, u"", std::nullopt, u"29AAPFU0939F1ZV", 1800, { 900, 900, 0, 0 } }, // own unknown
        { TaxRegime::gstIndia, u"", u"27"_s, u"27AAPFU0939F1ZV", -5, { -2, -3, 0, 0 } },
        { TaxRegime::gstComposition, u"", u"27"_s, u"07AAPFU0939F1ZV", 1800, { 0, 0, 1800, 0 } },
        { TaxRegime::simple, u"", u"27"_s, u"29AAPFU0939F1ZV", 1800, { 0, 0, 0, 1800 } },
        { TaxRegime::none, u"", u"27"_s, u"27AAPFU0939F1ZV", 1800, { 0, 0, 0, 1800 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.vendorTaxID).toStdString() + " " + std::to_string(row.tax));
        Library library;
        library.business.regime = row.regime;
        library.business.taxID = QString::fromUtf16(row.businessTaxID);
        library.business.stateCode = row.businessState;
        Expense expense(Day(2025, 3, 1));
        expense.vendorTaxID = QString::fromUtf16(row.vendorTaxID);
        expense.tax = row.tax;
        // Starts with a value in each part, so one that is not reset to zero would show.
        expense.taxSplit = { 1, 1, 1, 1 };
        // Copied before the call with just the split replaced, so a change to another field fails
        // the comparison.
        Expense expected = expense;
        expected.taxSplit = row.split;
        splitTax(library, expense);
        EXPECT_EQ(expense, expected);
    }
}

// Covers the mileage product with its range check, then the tax and cost of an expense in the home
// currency.
TEST(Expenses, MileageAndHomeAmounts)
{
    EXPECT_EQ(mileageAmount(12'500, 1'000), 12'500);
    // The product is divided by 1000 and halves round away from zero: 1500 × 333 / 1000 = 499.5
    // becomes 500, and the negative case becomes -500.
    EXPECT_EQ(mileageAmount(1'500, 333), 500); // 499.5
    EXPECT_EQ(mileageAmount(-1'500, 333), -500);
    EXPECT_EQ(mileageAmount(0, 1'000), 0);
    EXPECT_TRUE(mileageFits(12'500, 1'000));
    // 1000 times the maximum, divided by 1000, is the maximum itself and just fits; at 1001 the
    // result passes it.
    EXPECT_TRUE(mileageFits(1'000, std::numeric_limits<qint64>::max()));
    EXPECT_FALSE(mileageFits(1'001, std::numeric_limits<qint64>::max()));
    EXPECT_FALSE(mileageFits(9'999'999'999'999'000, 999'999'999'999'900));

    Library library;
    Expense expense(Day(2025, 3, 1));
    expense.currency = u"USD"_s;
    expense.rateMicros = 83'500'000;
    expense.amount = 11801;
    expense.tax = 1801;
    expense.claimTax = false;
    // Tax that is not claimed counts as zero tax and stays in the cost.
    EXPECT_EQ(homeTax(library, expense), 0);
    EXPECT_EQ(homeCost(library, expense), 985384); // 11801 × 83.5 = 985383.5
    expense.claimTax = true;
    EXPECT_EQ(homeTax(library, expense), 150384); // 150383.5
    // With the tax claimed, the cost is 11801 - 1801 = 10000, and 10000 × 83.5 = 835000.
    EXPECT_EQ(homeCost(library, expense), 835000);
    expense.currency = u"INR"_s; // the home currency: the rate plays no part
    EXPECT_EQ(homeCost(library, expense), 10000);
    EXPECT_EQ(homeTax(library, expense), 1801);
}

// A known code gets the new rate and date but keeps its place, so USD stays ahead of EUR.
TEST(Expenses, SetRateUpdatesTheExactCodeInPlace)
{
    Library library;
    setRate(library, u"USD"_s, 83'000'000, Day(2025, 1, 1));
    setRate(library, u"EUR"_s, 90'000'000, Day(2025, 1, 1));
    setRate(library, u"USD"_s, 84'000'000, Day(2025, 2, 1));
    // Codes are compared by exact case here, unlike in the home amounts: "usd" becomes a third
    // entry, and its rate of 0 is stored as given.
    setRate(library, u"usd"_s, 0, Day(2025, 3, 1));
    EXPECT_EQ(library.rates,
        (QList<FXRate> { FXRate(u"USD"_s, 84'000'000, Day(2025, 2, 1)), FXRate(u"EUR"_s, 90'000'000, Day(2025, 1, 1)),
            FXRate(u"usd"_s, 0, Day(2025, 3, 1)) }));
}

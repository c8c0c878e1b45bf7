/*
 * Feeds hand-made receipt readings to ReceiptFill and compares the expenses that come back,
 * without reading any file. A reading holds its amounts in hundredths whatever the currency, while
 * an expense holds them in the currency's own minor units, so many rows check that step along with
 * the field they are about. The books passed in supply what a reading lacks: home currency,
 * exchange rates, tax regime, state and categories. One test covers the conversion alone, one a
 * new expense, and one an existing expense that already has some fields set.
 */
#include "AppModel/ReceiptFill.h"
#include "ExpenseTestSupport.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The GSTIN, date and text keep their defaults; a case that needs one sets it on the returned
// value. A currency left out means that none was read, so the books or the expense decide it.
ReceiptGuess guessOf(std::optional<qint64> total, std::optional<qint64> tax, TaxSplit split = {},
    std::optional<QString> currency = std::nullopt)
{
    ReceiptGuess guess;
    guess.vendor = u"Shop"_s;
    guess.total = total;
    guess.tax = tax;
    guess.taxSplit = split;
    guess.currency = currency;
    return guess;
}

// The state code is 27 in all these books. A GSTIN begins with its holder's state code, so one
// starting with 27 is a vendor in the same state and one starting with 29 a vendor in another.
Library booksIn(const QString& currency, TaxRegime regime)
{
    Library lib;
    lib.business.homeCurrency = currency;
    lib.business.regime = regime;
    lib.business.stateCode = u"27"_s;
    return lib;
}

} // namespace

TEST(ReceiptFill, AmountsReadInHundredthsTakeTheCurrencysOwnMinorUnits)
{
    // Dinars need the reading multiplied by ten. Half the largest qint64 would overflow there, and
    // the amount is then expected back unchanged.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2;
    // Yen have no decimals, so 123450 hundredths are 1234.5 yen and become 1235; -150 becomes -2,
    // so halves round away from zero. Dinars have three decimals, so 123456 becomes 1234560. An
    // unknown code such as XYZ leaves the amount as read.
    const struct {
        qint64 read;
        QString currency;
        qint64 stored;
    } cases[] = {
        { 123400, u"JPY"_s, 1234 }, { 123450, u"JPY"_s, 1235 }, { -150, u"JPY"_s, -2 }, { 123456, u"KWD"_s, 1234560 },
        { 123456, u"INR"_s, 123456 }, { 123400, u"jpy"_s, 123400 }, // the table is matched exactly
        { 123400, u"XYZ"_s, 123400 }, { huge, u"KWD"_s, huge }, // would not fit
    };
    for (const auto& row : cases)
        EXPECT_EQ(ReceiptFill::inMinorUnits(row.read, row.currency), row.stored) << row.currency.toStdString();
}

TEST(ReceiptFill, ANewExpenseTakesTheRead)
{
    struct Row {
        const char* name;
        Library lib;
        ReceiptGuess guess;
        std::function<void(const Library&, const Expense&)> check;
    };
    Library withRates = booksIn(u"INR"_s, TaxRegime::gstIndia);
    // Rates are in millionths of the home currency: 83'000'000 is 83 rupees to the dollar and
    // 560'000 is 0.56 rupees to the yen.
    withRates.rates.append(FXRate(u"USD"_s, 83'000'000, kToday));
    withRates.rates.append(FXRate(u"JPY"_s, 560'000, kToday));
    Library withoutOther = booksIn(u"INR"_s, TaxRegime::gstIndia);
    withoutOther.categories.removeIf([](const Category& category) { return category.name == u"Other"_s; });
    // Tax is read here but not its split, so the split has to follow from comparing the vendor's
    // state, 29, with that of the books, 27.
    ReceiptGuess interstate = guessOf(118000, 18000);
    interstate.gstin = u"29ABCDE1234F1ZW"_s;
    interstate.date = Day(2025, 3, 12);
    ReceiptGuess uncategorised = guessOf(1200, 100, { 50, 50, 0, 0 });
    uncategorised.gstin = u"27AAPFU0939F1ZV"_s;
    // Differs from the reading above in the last character of the GSTIN alone, which is its check
    // character, so the claim has to stay off.
    ReceiptGuess mistyped = guessOf(1200, 100, { 50, 50, 0, 0 });
    mistyped.gstin = u"27AAPFU0939F1ZX"_s;

    const Row rows[] = {
        { "yen receipt in rupee books", withRates, guessOf(123400, 10000, { 0, 0, 0, 10000 }, u"JPY"_s),
            [](const Library&, const Expense& e) {
                EXPECT_EQ(e.currency, u"JPY"_s);
                EXPECT_EQ(e.rateMicros, 560'000);
                EXPECT_EQ(e.amount, 1234);
                EXPECT_EQ(e.tax, 100);
                // The parts of the split are converted like the total: 10000 hundredths become 100
                // yen, in the same part as they were read.
                EXPECT_EQ(e.taxSplit, (TaxSplit { 0, 0, 0, 100 }));
            } },
        { "yen books, no currency read", booksIn(u"JPY"_s, TaxRegime::simple),
            guessOf(123400, 10000, { 0, 0, 0, 10000 }),
            [](const Library&, const Expense& e) {
                EXPECT_EQ(e.currency, u"JPY"_s);
                // The home currency's rate to itself is one, in millionths, and needs no stored
                // rate.
                EXPECT_EQ(e.rateMicros, 1'000'000);
                EXPECT_EQ(e.amount, 1234);
                EXPECT_EQ(e.tax, 100);
                EXPECT_EQ(e.method, PaymentMethod::card);
            } },
        { "dollars with a stored rate", withRates, guessOf(1200, std::nullopt, {}, u"USD"_s),
            [](const Library&, const Expense& e) {
                EXPECT_EQ(e.amount, 1200);
                EXPECT_EQ(e.rateMicros, 83'000'000);
            } },
        { "dollars without a rate", booksIn(u"INR"_s, TaxRegime::gstIndia), guessOf(1200, std::nullopt, {}, u"USD"_s),
            [](const Library&, const Expense& e) { EXPECT_EQ(e.rateMicros, 0); } },
        { "split read adds up", withRates, guessOf(118000, 18000, { 9000, 9000, 0, 0 }),
            [](const Library& lib, const Expense& e) {
                EXPECT_EQ(e.taxSplit, (TaxSplit { 9000, 9000, 0, 0 }));
                EXPECT_EQ(e.method, PaymentMethod::upi);
                EXPECT_EQ(categoryName(lib, e), u"Other"_s);
                EXPECT_FALSE(e.claimTax); // no vendor GSTIN: no tax invoice to claim on
                EXPECT_EQ(e.date, kToday);
            } },
        { "no split read, vendor in another state", withRates, interstate,
            [](const Library&, const Expense& e) {
                EXPECT_EQ(e.taxSplit, (TaxSplit { 0, 0, 18000, 0 }));
                EXPECT_EQ(e.date, Day(2025, 3, 12));
                EXPECT_EQ(e.vendorTaxID, u"29ABCDE1234F1ZW"_s);
                EXPECT_TRUE(e.claimTax);
            } },
        { "a mistyped vendor GSTIN", withRates, mistyped,
            [](const Library&, const Expense& e) { EXPECT_FALSE(e.claimTax); } },
        { "simple regime keeps the split read", booksIn(u"GBP"_s, TaxRegime::simple),
            guessOf(1200, 200, { 100, 0, 0, 0 }),
            [](const Library&, const Expense& e) {
                // The parts add up to 100 while the tax is 200; outside GST the split is still
                // kept as read.
                EXPECT_EQ(e.taxSplit, (TaxSplit { 100, 0, 0, 0 }));
                EXPECT_TRUE(e.claimTax); // outside GST no GSTIN is needed
            } },
        { "no tax read", withRates, guessOf(1200, std::nullopt),
            [](const Library&, const Expense& e) { EXPECT_FALSE(e.claimTax); } },
        { "no category called Other", withoutOther, uncategorised,
            [](const Library&, const Expense& e) {
                // A missing category leaves the field empty and does not hold back the claim,
                // since the GSTIN is complete and in order.
                EXPECT_FALSE(e.categoryID);
                EXPECT_TRUE(e.claimTax);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check(row.lib, ReceiptFill::newExpense(row.lib, row.guess, kToday));
    }
}

TEST(ReceiptFill, FillingAnExpenseTakesOnlyWhatIsEmpty)
{
    // A vendor of "Trip" counts as empty, so the reading's "Shop" replaces it, while "Kept"
    // further down stays.
    Expense yen(Day(2025, 5, 1));
    yen.currency = u"JPY"_s;
    yen.vendor = u"Trip"_s;
    // The reading has no currency, so the expense's own yen decide the conversion: 123400 becomes
    // 1234.
    const Expense filled = ReceiptFill::filled(Library(), yen, guessOf(123400, 10000, { 0, 0, 0, 10000 }));
    EXPECT_EQ(filled.vendor, u"Shop"_s);
    EXPECT_EQ(filled.amount, 1234);
    EXPECT_EQ(filled.tax, 100);
    EXPECT_EQ(filled.date, Day(2025, 5, 1));

    Expense set(Day(2025, 5, 1));
    set.vendor = u"Kept"_s;
    set.amount = 50000;
    set.tax = 10;
    set.vendorTaxID = u"27AAAAA0000A1Z5"_s;
    set.method = PaymentMethod::card;
    ReceiptGuess guess = guessOf(118000, 18000, { 9000, 9000, 0, 0 }, u"USD"_s);
    guess.gstin = u"29ABCDE1234F1ZW"_s;
    guess.text = u"LINES"_s;
    const Expense unchanged = ReceiptFill::filled(Library(), set, guess);
    EXPECT_EQ(unchanged.vendor, u"Kept"_s);
    EXPECT_EQ(unchanged.amount, 50000);
    EXPECT_EQ(unchanged.tax, 10);
    EXPECT_EQ(unchanged.vendorTaxID, u"27AAAAA0000A1Z5"_s);
    // The dollars that were read are not taken, because the amount was already there: 50000
    // entered in rupees would otherwise turn into 500 dollars.
    EXPECT_EQ(unchanged.currency, u"INR"_s);
    EXPECT_EQ(unchanged.method, PaymentMethod::card);
    EXPECT_EQ(unchanged.ocrText, u"LINES"_s);
}

#include "Money/MoneyFormat.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ParseRow {
    QString text;
    std::optional<qint64> expected;
    const char* code = "INR";
};

void expectParses(const QList<ParseRow>& rows)
{
    for (const ParseRow& row : rows) {
        EXPECT_EQ(MoneyFormat::parse(row.text, Currency::of(QString::fromLatin1(row.code))), row.expected)
            << "«" << row.text.toStdString() << "» in " << row.code;
    }
}
} // namespace

TEST(MoneyParse, ReadsTheFormsPeopleAndBanksWrite)
{
    expectParses({
        { u"1,234.56"_s, 123'456 },
        { u"₹1,23,456.78"_s, 12'345'678 },
        { u"\u2212₹1,23,456.78"_s, -12'345'678 },
        { u"-1,234.56"_s, -123'456 },
        { u"1,234.56-"_s, -123'456 },
        { u"(1,234.56)"_s, -123'456 },
        { u"1,234.56 Dr"_s, -123'456 },
        { u"1,234.56 dr."_s, -123'456 },
        { u"1,234.56 CR"_s, 123'456 },
        { u"1,234.56 cr."_s, 123'456 },
        { u"(-1,234.56)"_s, 123'456 },
        { u"-1,234.56-"_s, 123'456 },
        { u"DR 1,234.56"_s, 123'456 },
        { u"1.234,56"_s, 123'456 },
        { u"12,5"_s, 1'250 },
        { u"1,234"_s, 123'400 },
        { u"1,234,567"_s, 123'456'700 },
        { u"1.234.567"_s, 123'456'700 },
        { u"1.234"_s, 123 },
        { u"1.235"_s, 124 },
        { u"1.234,567"_s, 123 },
        { u"AED 1,500.00"_s, 150'000 },
        { u"12.345"_s, 12'345, "KWD" },
        { u"12.5"_s, 13, "JPY" },
        { u"  \n 1 234,50 \t"_s, 123'450 },
        { u"1'234.50"_s, 123'450 },
        { u".5"_s, 50 },
        { u"12,"_s, 1'200 },
        { u"0.005"_s, 1 },
        { u"0.00499"_s, 0 },
    });
}

TEST(MoneyParse, AMinusBetweenSymbolAndDigitsIsASign)
{
    expectParses({
        { u"₹-500"_s, -50'000 },
        { u"INR -1,234.00"_s, -123'400 },
        { u"USD -12.50"_s, -1'250, "USD" },
        { u"₹\u2212500"_s, -50'000 },
        { u"-₹-500"_s, 50'000 },
        { u"DR 1,234.56"_s, 123'456 },
        { u"500 - 20"_s, 5'002'000 },
    });
}

// The point of «Rs.» is no decimal point, nor a mark's letters part of the number, before the
// amount or after it, in any letter case, with a sign or a bracket on either side.
TEST(MoneyParse, CurrencyMarksAreNeverPartOfTheNumber)
{
    expectParses({
        { u"Rs. 2,500.00"_s, 250'000 },
        { u"Rs.2,500"_s, 250'000 },
        { u"Rs. 1,20,000.50"_s, 12'000'050 },
        { u"rs.2,500"_s, 250'000 },
        { u"RS. 2,500"_s, 250'000 },
        { u"Rs 2,500.00"_s, 250'000 },
        { u"Rs2500"_s, 250'000 },
        { u"INR2,500.00"_s, 250'000 },
        { u"INR 2,500.00"_s, 250'000 },
        { u"₹ 2,500.00"_s, 250'000 },
        { u"₹.50"_s, 50 },
        { u"2,500.00 Rs."_s, 250'000 },
        { u"2,500 INR"_s, 250'000 },
        { u"Rs. .50"_s, 50 },
        // Signs and brackets around the mark, and debits after it.
        { u"-Rs. 2,500.00"_s, -250'000 },
        { u"Rs. -2,500.00"_s, -250'000 },
        { u"(Rs. 2,500.00)"_s, -250'000 },
        { u"Rs. (2,500.00)"_s, -250'000 },
        { u"Rs. 2,500.00 Dr"_s, -250'000 },
        { u"Rs. 2,500.00-"_s, -250'000 },
        { u"Rs.2,500 Cr."_s, 250'000 },
        // The field's own code and symbol, and the rupee's marks in any currency.
        { u"USD 12.50"_s, 1'250, "USD" },
        { u"usd12.50"_s, 1'250, "USD" },
        { u"$12.50"_s, 1'250, "USD" },
        { u"12.50 USD"_s, 1'250, "USD" },
        { u"Rs. 2,500"_s, 250'000, "LKR" },
        { u"Rs.2,500"_s, 250'000, "USD" },
        // Letters that are no mark are dropped as before: the «R» of «DR» is no rand.
        { u"1,234.56 DR"_s, -123'456, "ZAR" },
        { u"R 1,234.56"_s, 123'456, "ZAR" },
        { u"Rsx 5"_s, 500 },
        // A mark alone is no amount.
        { u"Rs."_s, std::nullopt },
        { u"₹"_s, std::nullopt },
        { u"Rs. Dr"_s, std::nullopt },
    });
}

TEST(MoneyParse, NumbersInENotationAreReadByTheirValue)
{
    expectParses({
        { u"1.5E+03"_s, 150'000 },
        { u"-1.5E+04"_s, -1'500'000 },
        { u"2.5e3"_s, 250'000 },
        { u"1E5"_s, 10'000'000 },
        { u"1.234E2"_s, 12'340 },
        { u".5E1"_s, 500 },
        { u"5.E1"_s, 5'000 },
        { u"1.5E-02"_s, 2 },
        { u"1.5E-03"_s, 0 },
        { u"1E-999999999999999999999"_s, 0 },
        { u"0E+999999999999"_s, 0 },
        { u"(1.5E+03)"_s, -150'000 },
        { u"1.5E+03 DR"_s, -150'000 },
        { u" 1.5E+03-"_s, -150'000 },
        { u"1.25E1"_s, 13, "JPY" },
        { u"9.2233720368547758E16"_s, 9'223'372'036'854'775'800 },
        { u"1E17"_s, std::nullopt },
        { u"1E99999999999999999999"_s, std::nullopt },
        // A currency mark is no part of the number.
        { u"₹1.5E+03"_s, 150'000 },
        // Anything else reads as before.
        { u"1,500E3"_s, 1'500'300 },
        { u"1.5E"_s, 150 },
        { u"E5"_s, 500 },
        { u"1.5E+0x3"_s, 150 },
        { u"1.2.3E4"_s, 123'400 },
    });
}

TEST(MoneyParse, UnreadableTextIsAbsent)
{
    expectParses({
        { QString(), std::nullopt },
        { u"   "_s, std::nullopt },
        { u"abc"_s, std::nullopt },
        { u"DR"_s, std::nullopt },
        { u"INR"_s, std::nullopt },
        { u"-"_s, std::nullopt },
        { u"()"_s, std::nullopt },
        { u"..,"_s, std::nullopt },
        // A fraction sign is kept as a number but cannot start one.
        { u"½"_s, std::nullopt },
    });
}

TEST(MoneyParse, DigitsOfEveryScriptAreRead)
{
    expectParses({
        { u"₹१,२३४.५६"_s, 123'456 }, // Devanagari
        { u"٣٤.٥"_s, 3'450 }, // Arabic-Indic
        { u"\U0001D7CF\U0001D7D0.\U0001D7D3\U0001D7CE"_s, 1'250 }, // mathematical bold, beyond 16 bits
        // Other numeric characters are kept but end the number.
        { u"1½"_s, 100 },
        { u"5²"_s, 500 },
        { u"五500"_s, std::nullopt },
    });
}

TEST(MoneyParse, AmountsBeyondSixtyFourBitsAreAbsent)
{
    expectParses({
        { u"92,233,720,368,547,758.07"_s, kMax },
        { u"92,233,720,368,547,758.08"_s, std::nullopt },
        { u"-92,233,720,368,547,758.08"_s, kMin },
        { u"-92,233,720,368,547,758.09"_s, std::nullopt },
        { u"92233720368547758.074"_s, kMax },
        { u"92233720368547758.075"_s, std::nullopt },
        { u"99999999999999999999999999999999"_s, std::nullopt },
        { u"000000000000000000000000000000001.50"_s, 150 },
        { u"9223372036854775807"_s, kMax, "JPY" },
        { u"9223372036854775808"_s, std::nullopt, "JPY" },
    });
}

TEST(MoneyParse, ReadsBackEveryTextTheWritersWrite)
{
    const qint64 amounts[] = { 0, 5, -5, 1'500, 123'456, -123'456, 12'345'678, -987'654'321'987, kMax, kMin };
    for (const Currency& currency : Currency::all()) {
        for (const qint64 amount : amounts) {
            for (const bool symbol : { true, false }) {
                const QString text = MoneyFormat::string(amount, currency, { .symbol = symbol });
                EXPECT_EQ(MoneyFormat::parse(text, currency), amount) << text.toStdString();
            }
            const QString text = MoneyFormat::plain(amount, currency);
            EXPECT_EQ(MoneyFormat::parse(text, currency), amount) << text.toStdString();
        }
    }
}

TEST(MoneyParse, QuantitiesInThousandths)
{
    struct Row {
        QString text;
        std::optional<qint64> expected;
    };
    const Row rows[] = {
        { u"1.5"_s, 1'500 },
        { u"2"_s, 2'000 },
        { u"1,000"_s, 1'000'000 },
        { u"0"_s, 0 },
        { u"-0"_s, 0 },
        { u"0.0005"_s, 1 },
        { u"0.0004"_s, 0 },
        { u"1.5 kg"_s, 1'500 },
        { u" \t2.25 "_s, 2'250 },
        { u"+3"_s, 3'000 },
        { u"-1"_s, std::nullopt },
        { u"-0.0004"_s, std::nullopt },
        { QString(), std::nullopt },
        { u"kg"_s, std::nullopt },
        { u"\n1"_s, std::nullopt }, // line breaks are not trimmed
        { u"9223372036854775.807"_s, kMax },
        { u"9223372036854775.808"_s, std::nullopt },
        // E notation is read by its value, never as the digits before the "E"; a letter with no
        // exponent after it is text after the number.
        { u"1.5E+03"_s, 1'500'000 },
        { u"2.5e-1 kg"_s, 250 },
        { u"1e-9"_s, 0 },
        { u"1E+99"_s, std::nullopt },
        { u"-1E+03"_s, std::nullopt },
        { u"1.5E"_s, 1'500 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::parseQuantity(row.text), row.expected) << row.text.toStdString();
}

TEST(MoneyParse, ExchangeRatesInMillionths)
{
    struct Row {
        QString text;
        std::optional<qint64> expected;
    };
    const Row rows[] = {
        { u"83.25"_s, 83'250'000 },
        { u"1"_s, 1'000'000 },
        { u"1,234.5"_s, 1'234'500'000 },
        { u"0.0000004"_s, std::nullopt }, // rounds to no millionths: no rate
        { u"0.0000005"_s, 1 },
        { u"0"_s, std::nullopt },
        { u"0.000"_s, std::nullopt },
        { u"-2"_s, std::nullopt },
        { u"rate"_s, std::nullopt },
        { u"99999999999999"_s, std::nullopt },
        { u"8.32E+01"_s, 83'200'000 },
        { u"8.32e1"_s, 83'200'000 },
        { u"1.2E-03"_s, 1'200 },
        { u"1e-9"_s, std::nullopt }, // a real rate too small to hold: no rate, never 1
        { u"1E+30"_s, std::nullopt },
        { u"1,234.5E-1"_s, 123'450'000 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::parseFXRate(row.text), row.expected) << row.text.toStdString();
}

// A rate box uses only text that is one plain positive rate, optionally with the home currency's
// code after it; anything else would read as some other rate.
TEST(MoneyParse, TypedExchangeRatesAreOnePlainRate)
{
    struct Row {
        QString text;
        std::optional<qint64> expected;
    };
    const Row rows[] = {
        { u"83.5"_s, 83'500'000 },
        { u" 83.50 "_s, 83'500'000 },
        { u"83."_s, 83'000'000 },
        { u".5"_s, 500'000 },
        { u"83.5 INR"_s, 83'500'000 },
        { u"83.5inr"_s, 83'500'000 },
        { u"1,234.5"_s, 1'234'500'000 },
        { u"1,23,456"_s, 123'456'000'000 },
        { u"1,234,567"_s, 1'234'567'000'000 },
        { u"१.५"_s, 1'500'000 },
        { u"84.123456"_s, 84'123'456 },
        // More decimals than millionths keep: never a rate rounded to them.
        { u"84.1234567"_s, std::nullopt },
        { u"0.0000004"_s, std::nullopt },
        // Text that reads as another number is none.
        { u"84,12"_s, std::nullopt },
        { u"8,4"_s, std::nullopt },
        { u"84,"_s, std::nullopt },
        { u",84"_s, std::nullopt },
        { u"1,2345"_s, std::nullopt },
        { u"12,34,5678"_s, std::nullopt },
        { u"1 USD = 83.5 INR"_s, std::nullopt },
        { u"83.5 USD"_s, std::nullopt },
        { u"INR 83.5"_s, std::nullopt },
        { u"₹83.5"_s, std::nullopt },
        { u"83.5 INRX"_s, std::nullopt },
        { u"83.5.1"_s, std::nullopt },
        { u"83 5"_s, std::nullopt },
        { u"+83.5"_s, std::nullopt },
        { u"83.5E"_s, std::nullopt },
        { u"8.32E+01"_s, std::nullopt },
        { u"2e3"_s, std::nullopt },
        { u"12.5.2026"_s, std::nullopt },
        { u"83.5\n1"_s, std::nullopt },
        { u"INR"_s, std::nullopt },
        // Rates that are not above 0, as for every rate.
        { u"0"_s, std::nullopt },
        { u"0 INR"_s, std::nullopt },
        { u"-2"_s, std::nullopt },
        { QString(), std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::parseTypedFXRate(row.text, Currency::inr()), row.expected) << row.text.toStdString();
}

// An amount typed or pasted into a box: one number in one grouping, the marks and signs only
// around it. The core's reading of statements and receipts reads each of the refused texts as some
// amount; a box refuses them.
TEST(MoneyParse, TypedAmountIsOneNumberWithMarksOnlyAroundIt)
{
    struct Row {
        QString text;
        std::optional<qint64> expected;
    };
    const Row rows[] = {
        { u"2,500"_s, 250'000 },
        { u"2,50,000"_s, 25'000'000 },
        { u"12,34,56,789"_s, 12'345'678'900 },
        { u"1,234,567.5"_s, 123'456'750 },
        { u"Rs. 2,500.00"_s, 250'000 },
        { u"Rs.2500"_s, 250'000 },
        { u"2,700.00 Rs."_s, 270'000 },
        { u"2,500 INR"_s, 250'000 },
        { u"₹ 18.00"_s, 1'800 },
        { u"₹ 2,500.50"_s, 250'050 },
        { u"₹ 2,500.00\n"_s, 250'000 },
        { u"1,20,000.50"_s, 12'000'050 },
        { u"(Rs. 450.00)"_s, -45'000 },
        { u"(2500)"_s, -250'000 },
        { u"Rs. 450 Dr"_s, -45'000 },
        { u"450-"_s, -45'000 },
        { u"₹-500"_s, -50'000 },
        { u"12,50"_s, 1'250 },
        { u"1.234,56"_s, 123'456 },
        { u"1.234.567"_s, 123'456'700 },
        { u"1.234"_s, std::nullopt }, // a single point is always the decimal point: three decimals
        { u"12."_s, 1'200 },
        { u".5"_s, 50 },
        { u"१२५०"_s, 125'000 },
        // Numbers out of other numbers, or with something among their digits: none.
        { u"12.5.2026"_s, std::nullopt },
        { u"1.2.3"_s, std::nullopt },
        { u"3 2,500"_s, std::nullopt },
        { u"2 500"_s, std::nullopt },
        { u"2 500.50 000"_s, std::nullopt },
        { u"2,500\n300"_s, std::nullopt },
        { u"2e3"_s, std::nullopt },
        { u"1.5E+03"_s, std::nullopt },
        { u"2,5,0"_s, std::nullopt },
        { u"1234,567"_s, std::nullopt },
        { u"12,345,67,890"_s, std::nullopt },
        { u"2,"_s, std::nullopt },
        { u",5"_s, std::nullopt },
        { u"1,234.5,6"_s, std::nullopt },
        { u"3Rs. 2,500"_s, std::nullopt },
        { u"3 Rs 2,500"_s, std::nullopt },
        { u"2500/-"_s, std::nullopt },
        { u"25x00"_s, std::nullopt },
        { u"2½"_s, std::nullopt },
        { u"+500"_s, std::nullopt },
        { u"Rs. 2,500 only"_s, std::nullopt },
        { u"Rs."_s, std::nullopt },
        { u"99999999999999999999"_s, std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::parseTyped(row.text, Currency::inr()), row.expected) << row.text.toStdString();
}

// A typed amount has no more decimals than its currency: digits past them would be rounded away
// without a word («486.0099» kept as ₹486.01, «0.005» as 1 paisa), so the amount is refused whole,
// zeros past them too. The grouping and the decimal comma count as for any typed amount.
TEST(MoneyParse, TypedAmountHasNoMoreDecimalsThanItsCurrency)
{
    const struct {
        QString text;
        QString currency;
        std::optional<qint64> expected;
    } rows[] = {
        { u"486.01"_s, u"INR"_s, 48'601 },
        { u"486.0099"_s, u"INR"_s, std::nullopt },
        { u"486.000"_s, u"INR"_s, std::nullopt },
        { u"0.005"_s, u"INR"_s, std::nullopt },
        { u"₹ 2,500.505"_s, u"INR"_s, std::nullopt },
        { u"(0.001)"_s, u"INR"_s, std::nullopt },
        { u"2,50,000.001"_s, u"INR"_s, std::nullopt },
        { u"0.5"_s, u"USD"_s, 50 },
        { u"$0.125"_s, u"USD"_s, std::nullopt },
        { u"1,250"_s, u"JPY"_s, 1'250 },
        { u"1250."_s, u"JPY"_s, 1'250 },
        { u"1250.5"_s, u"JPY"_s, std::nullopt },
        { u"1,250.00"_s, u"JPY"_s, std::nullopt },
        { u"12,50"_s, u"JPY"_s, std::nullopt }, // a decimal comma in yen
        { u"1.234"_s, u"KWD"_s, 1'234 },
        { u"1.2345"_s, u"KWD"_s, std::nullopt },
        { u"12,50"_s, u"EUR"_s, 1'250 },
        { u"1.234,5"_s, u"EUR"_s, 123'450 },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MoneyFormat::parseTyped(row.text, Currency::of(row.currency)), row.expected)
            << row.text.toStdString() << " in " << row.currency.toStdString();
    }
    // Read from a file, the same digits are still rounded as before.
    EXPECT_EQ(MoneyFormat::parse(u"486.0099", Currency::inr()), 48'601);
}

// A quantity or distance typed or pasted into its box: one plain number, with at most the unit it
// is counted in after it. Any other word after the number is refused, never read past.
TEST(MoneyParse, TypedQuantityIsOnePlainNumber)
{
    struct Row {
        QString text;
        QString unit;
        std::optional<qint64> expected;
    };
    const Row rows[] = {
        { u"2.5"_s, u"nos"_s, 2'500 },
        { u" 3 "_s, u"nos"_s, 3'000 },
        { u"0"_s, u"nos"_s, 0 },
        { u"1,000"_s, u"nos"_s, 1'000'000 },
        { u"1,00,000"_s, u"nos"_s, 100'000'000 },
        { u"12.5 km"_s, u"km"_s, 12'500 },
        { u"2hrs"_s, u"hrs"_s, 2'000 },
        { u"2 HRS"_s, u" hrs "_s, 2'000 },
        { u"4 sq ft"_s, u"sq ft"_s, 4'000 },
        { u"5"_s, QString(), 5'000 },
        { u"12."_s, u"nos"_s, 12'000 },
        { u".5"_s, u"nos"_s, 500 },
        { u"1.125"_s, u"nos"_s, 1'125 },
        { u"486.009 km"_s, u"km"_s, 486'009 },
        { u"2\n"_s, u"nos"_s, 2'000 },
        // A word that is not the unit: no number read past it.
        { u"5k"_s, u"nos"_s, std::nullopt },
        { u"12 lakh"_s, u"nos"_s, std::nullopt },
        { u"2,500 INR"_s, u"nos"_s, std::nullopt },
        { u"5 hrs"_s, QString(), std::nullopt },
        { u"5 hrs"_s, u"hr"_s, std::nullopt },
        { u"5 hrs"_s, u"s"_s, std::nullopt },
        { u"12.5 mi"_s, u"km"_s, std::nullopt },
        { u"12 km km"_s, u"km"_s, std::nullopt },
        { u"km 12"_s, u"km"_s, std::nullopt },
        { u"km"_s, u"km"_s, std::nullopt },
        { u"12 km 3"_s, u"km"_s, std::nullopt },
        // More decimals than thousandths keep: never a quantity rounded to them.
        { u"1.2345"_s, u"nos"_s, std::nullopt },
        { u"0.0004"_s, u"nos"_s, std::nullopt },
        { u"0.0005"_s, u"nos"_s, std::nullopt },
        { u"486.0099 km"_s, u"km"_s, std::nullopt },
        // Not one number.
        { u"1.2.3"_s, u"nos"_s, std::nullopt },
        { u"12.5.2026"_s, u"nos"_s, std::nullopt },
        { u"3 2,500"_s, u"nos"_s, std::nullopt },
        { u"2e3"_s, u"nos"_s, std::nullopt },
        { u"1.5E+03"_s, u"nos"_s, std::nullopt },
        { u"1,5"_s, u"nos"_s, std::nullopt }, // no decimal comma in a quantity: neither 15 nor 1.5
        { u"2,\n300"_s, u"nos"_s, std::nullopt },
        { u"-1"_s, u"nos"_s, std::nullopt },
        { u"+3"_s, u"nos"_s, std::nullopt },
        { QString(), u"nos"_s, std::nullopt },
        { u"9223372036854775.807"_s, u"nos"_s, 9'223'372'036'854'775'807 },
        { u"9223372036854775.808"_s, u"nos"_s, std::nullopt },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MoneyFormat::parseTypedQuantity(row.text, row.unit), row.expected)
            << row.text.toStdString() << " in " << row.unit.toStdString();
    }
}

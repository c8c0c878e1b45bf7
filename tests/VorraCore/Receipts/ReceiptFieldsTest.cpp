/*
 * Checks the fields that ReceiptParser takes from receipt lines: vendor, date, total, tax, GSTIN,
 * currency and cleaned text. The first tests pass whole receipts through parse and compare the
 * returned ReceiptGuess; the later ones call vendor, gstin and currency directly, mostly with
 * tables of input and expected result. Money is in hundredths, so 1,180.00 is 118000. Dates are
 * read against the fixed kToday, so results do not move with the clock.
 */
#include "ReceiptTestSupport.h"
#include "Receipts/ReceiptParser.h"
#include "Tax/GSTIN.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString validGSTIN()
{
    return GSTIN::make(u"29", u"ABCDE1234F", u'1');
}

// The same text with a wrong check character.
QString invalidGSTIN(QStringView state = u"29")
{
    QString text = GSTIN::make(state, u"PQRST6789K", u'2');
    // The last character becomes A, or B when it already was A, so it differs from the right one
    // whatever make computes.
    text.back() = text.back() == u'A' ? u'B' : u'A';
    return text;
}

} // namespace

TEST(ReceiptFields, ReadsAWholeReceipt)
{
    // Covers the cleaning too: the empty line is dropped, tabs become blanks, and the no-break and
    // em spaces around the last line are trimmed.
    const QStringList lines = {
        u"  TAX INVOICE  "_s,
        u"Welcome"_s,
        u"KESAR TEXTILE HOUSE"_s,
        u"GSTIN: "_s + validGSTIN(),
        u""_s,
        u"Bill No 4411\tDate: 12/03/2025\tTime 10:30"_s,
        u"Cotton Saree 1 x 1,000.00 1,000.00"_s,
        u"Sub Total 1,000.00"_s,
        u"CGST @9% 90.00"_s,
        u"SGST @9% 90.00"_s,
        u"Grand Total ₹1,180.00"_s,
        u"\u00A0Thank you, visit again!\u2003"_s,
    };
    // The day comes first, so 12/03/2025 is 12 March. The total is the grand total and not the sub
    // total, and the tax is the sum of its two parts, 9000 + 9000 = 18000.
    ReceiptGuess expected;
    expected.vendor = u"Kesar Textile House"_s;
    expected.date = Day(2025, 3, 12);
    expected.total = 118000;
    expected.tax = 18000;
    expected.taxSplit = { 9000, 9000, 0, 0 };
    expected.gstin = validGSTIN();
    expected.currency = u"INR"_s;
    expected.text = u"TAX INVOICE\nWelcome\nKESAR TEXTILE HOUSE\nGSTIN: "_s + validGSTIN()
        + u"\nBill No 4411 Date: 12/03/2025 Time 10:30\nCotton Saree 1 x 1,000.00 1,000.00\nSub Total 1,000.00"
          u"\nCGST @9% 90.00\nSGST @9% 90.00\nGrand Total ₹1,180.00\nThank you, visit again!"_s;
    const ReceiptGuess guess = ReceiptParser::parse(lines, DateOrder::dmy, kToday);
    EXPECT_EQ(guess.vendor.toStdString(), expected.vendor.toStdString());
    EXPECT_EQ(isoDay(guess.date), "2025-03-12");
    EXPECT_EQ(guess.text.toStdString(), expected.text.toStdString());
    EXPECT_EQ(guess, expected);
    EXPECT_TRUE(guess.foundAnything());
    EXPECT_EQ(qHash(guess), qHash(ReceiptParser::parse(lines, DateOrder::dmy, kToday)));
}

TEST(ReceiptFields, KeepsTheTaxOnlyWhenItIsPartOfTheTotal)
{
    // Tax is kept when it is above zero and below the total. 200.00 against 150.00 is dropped, as
    // are 9.00 + 9.00 against 9.00, 5.00 against 5.00, and -5.00; 18.00 within 118.00 stays, in
    // the third place of the split. A dropped tax leaves the split at its default as well.
    const QList<std::tuple<QStringList, std::optional<qint64>, std::optional<qint64>, TaxSplit>> rows = {
        { { u"Tax 200.00"_s, u"Total 150.00"_s }, 15000, {}, {} },
        { { u"CGST 9.00"_s, u"SGST 9.00"_s }, 900, {}, {} },
        { { u"Total Tax 5.00"_s, u"Total 5.00"_s }, 500, {}, {} },
        { { u"IGST 18.00"_s, u"Total 118.00"_s }, 11800, 1800, { 0, 0, 1800, 0 } },
        { { u"GST -5.00"_s, u"Total 100.00"_s }, 10000, {}, {} },
    };
    for (const auto& [lines, total, tax, split] : rows) {
        const ReceiptGuess guess = ReceiptParser::parse(lines, DateOrder::dmy, kToday);
        EXPECT_EQ(guess.total, total) << lines.join(u" | "_s).toStdString();
        EXPECT_EQ(guess.tax, tax) << lines.join(u" | "_s).toStdString();
        EXPECT_EQ(guess.taxSplit, split) << lines.join(u" | "_s).toStdString();
    }
}

TEST(ReceiptFields, CleansLinesAndFindsNothingInBlankText)
{
    EXPECT_EQ(ReceiptParser::parse({}, DateOrder::dmy, kToday), ReceiptGuess());
    // Equality with a default guess also means that the text is empty: blank lines leave no line
    // breaks behind.
    const ReceiptGuess blank
        = ReceiptParser::parse({ u""_s, u"   "_s, u"\t\t"_s, u"\u00A0\u3000"_s }, DateOrder::dmy, kToday);
    EXPECT_EQ(blank, ReceiptGuess());
    EXPECT_FALSE(blank.foundAnything());

    const ReceiptGuess cleaned
        = ReceiptParser::parse({ u"\t City Bakery \t"_s, u""_s, u"  Date:\t03/15/2025  "_s }, DateOrder::mdy, kToday);
    EXPECT_EQ(cleaned.text.toStdString(), "City Bakery\nDate: 03/15/2025");
    EXPECT_EQ(cleaned.vendor.toStdString(), "City Bakery");
    EXPECT_EQ(isoDay(cleaned.date), "2025-03-15");
    // Line breaks inside a line are not trimmed.
    EXPECT_EQ(ReceiptParser::parse({ u" Cafe\n"_s }, DateOrder::dmy, kToday).text.toStdString(), "Cafe\n");
}

TEST(ReceiptFields, FoundAnythingNeedsAVendorDateOrTotal)
{
    ReceiptGuess guess;
    guess.gstin = validGSTIN();
    guess.currency = u"INR"_s;
    guess.tax = 500;
    guess.text = u"GSTIN"_s;
    EXPECT_FALSE(guess.foundAnything());
    ReceiptGuess dated;
    dated.date = Day(2025, 1, 2);
    EXPECT_TRUE(dated.foundAnything());
    ReceiptGuess totalled;
    // A total of zero is still a total: what counts is that the optional holds a value.
    totalled.total = 0;
    EXPECT_TRUE(totalled.foundAnything());
    ReceiptGuess named;
    named.vendor = u"Cafe"_s;
    EXPECT_TRUE(named.foundAnything());
    EXPECT_NE(guess, ReceiptGuess());
}

TEST(ReceiptFields, TakesTheVendorFromTheTopLines)
{
    // A name needs more than two letters, as Ab 1 and Ok show. Abc 12 has 2 numerals against 3
    // letters and fails, while Abcd 12 has 2 against 4 and passes; signs such as ½ and Ⅻ count as
    // numerals too. Header openings also match at the start of longer words, so Cinema Hall 3 is
    // passed over. Only the top lines are tried: Lotus is found as the fifth line but not as the
    // seventh.
    const QList<std::pair<QStringList, QString>> rows = {
        { { u"TAX INVOICE"_s, u"Welcome"_s, u"KESAR TEXTILE HOUSE"_s }, u"Kesar Textile House"_s },
        { { u"== CITY BAKERY =="_s }, u"City Bakery"_s },
        { { u"*** #Cafe Coffee|, ***"_s }, u"Cafe Coffee"_s },
        // Capitalised only when all in capitals and four characters or more.
        { { u"ABC"_s }, u"ABC"_s },
        { { u"ABCD"_s }, u"Abcd"_s },
        { { u"lotus paper mart"_s }, u"lotus paper mart"_s },
        { { u"Lotus PAPER Mart"_s }, u"Lotus PAPER Mart"_s },
        { { u"12TH MAIN (RETAIL) STORES"_s }, u"12Th Main (Retail) Stores"_s },
        { { u"CAFÉ DE PARIS"_s }, u"Café De Paris"_s },
        { { u"CAFE\u0301 ROYALE"_s }, u"Cafe\u0301 Royale"_s },
        { { u"श्री गणेश स्वीट्स"_s }, u"श्री गणेश स्वीट्स"_s },
        // Numbers: at most half as many numerals as letters.
        { { u"12 Station Road"_s, u"Lotus Paper Mart"_s }, u"12 Station Road"_s },
        { { u"Room 1234"_s, u"Shop 12345"_s, u"Lotus Paper Mart"_s }, u"Lotus Paper Mart"_s },
        { { u"Ab 1"_s, u"Abc 12"_s, u"Abcd 12"_s }, u"Abcd 12"_s },
        { { u"½ ⅓ Ⅻ Abc"_s, u"Next"_s }, u"Next"_s },
        // Header openings, as prefixes.
        { { u"Cinema Hall 3"_s, u"Telangana Traders"_s, u"Invoice No 12"_s, u"Order #12"_s, u"Lotus"_s }, u"Lotus"_s },
        { { u"www.shop.in"_s, u"@shop"_s, u"Ph: 98450"_s, u"FSSAI Lic 1"_s, u"Mob 9"_s, u"Gst No 5"_s, u"Lotus"_s },
            QString() },
        { { u"Receipt"_s, u"Original"_s, u"Duplicate"_s, u"Date"_s, u"Cash Memo"_s, u"http://x"_s, u"Lotus"_s },
            QString() },
        { { u"12"_s, u"--"_s, u"Ok"_s }, QString() },
        { {}, QString() },
    };
    for (const auto& [lines, expected] : rows)
        EXPECT_EQ(ReceiptParser::vendor(lines).toStdString(), expected.toStdString())
            << lines.join(u" | "_s).toStdString();
}

TEST(ReceiptFields, CutsALongVendorToFortyEightCharacters)
{
    EXPECT_EQ(ReceiptParser::vendor({ u"ABCDEFGHIJ"_s.repeated(6) }).toStdString(),
        (u"Abcdefghij"_s + u"abcdefghij"_s.repeated(3) + u"abcdefgh"_s).toStdString());
    // Characters are what the reader sees: a letter and its accent are one.
    EXPECT_EQ(ReceiptParser::vendor({ u"A"_s.repeated(47) + u"E\u0301B"_s }).toStdString(),
        (u"A"_s + u"a"_s.repeated(46) + u"e\u0301"_s).toStdString());
    // The cut comes after the trimming, so it may end in a blank.
    EXPECT_EQ(ReceiptParser::vendor({ u"lotus "_s.repeated(9) }).toStdString(), u"lotus "_s.repeated(8).toStdString());
}

TEST(ReceiptFields, FindsTheGSTIN)
{
    const QString valid = validGSTIN();
    const QString invalid = invalidGSTIN();
    // Both helpers are checked first, since the rows below mean nothing if either text is of the
    // wrong kind. validate returns a value when it finds a fault.
    ASSERT_FALSE(GSTIN::validate(valid).has_value());
    ASSERT_TRUE(GSTIN::validate(invalid).has_value());
    QString spaced = valid;
    // Inserted from right to left so that each position still refers to the unspaced text: 29
    // ABCDE 1234 F, then the rest.
    spaced.insert(11, u' ').insert(7, u' ').insert(2, u' ');
    // A valid number wins over an invalid one before it, on the same line or an earlier one. With
    // none valid, the first of the right form is returned. 29ABCDE1234F1Y5 has Y where the form
    // has Z, so it gives nothing.
    const QList<std::pair<QStringList, QString>> rows = {
        { { u"GSTIN: "_s + valid }, valid },
        { { u"GSTIN : "_s + spaced }, valid },
        { { u"gstin: "_s + valid.toLower() }, valid },
        { { invalid, u"Tel 1234"_s, u"GSTIN "_s + valid }, valid },
        { { invalid + u" / "_s + valid }, valid },
        { { invalid, invalidGSTIN(u"07") }, invalid },
        { { u"GSTIN 29ABCDE1234F1Y5"_s }, QString() },
        { { u"No GSTIN here"_s }, QString() },
        { {}, QString() },
    };
    for (const auto& [lines, expected] : rows)
        EXPECT_EQ(ReceiptParser::gstin(lines).toStdString(), expected.toStdString())
            << lines.join(u" | "_s).toStdString();
}

TEST(ReceiptFields, RecognisesTheCurrency)
{
    // A missing currency is nullopt and not an empty string. The rupee sign wins over the dollar
    // in the same text. Rs needs an amount after it and does not count inside Mrs, while EUR is
    // found even inside EUROPA.
    const QList<std::pair<QString, std::optional<QString>>> rows = {
        { u"Total ₹500"_s, u"INR"_s },
        { u"Rs 500"_s, u"INR"_s },
        { u"rs.500"_s, u"INR"_s },
        { u"Rs.\u00A0500"_s, u"INR"_s },
        { u"Amount INR 500"_s, u"INR"_s },
        { u"Total ₹500 ($6)"_s, u"INR"_s },
        { u"Dinner 500"_s, std::nullopt },
        { u"Mrs 500"_s, std::nullopt },
        { u"Rs"_s, std::nullopt },
        { u"EUROPA 5"_s, u"EUR"_s },
        { u"Total €5"_s, u"EUR"_s },
        { u"£5"_s, u"GBP"_s },
        { u"Paid in gbp"_s, u"GBP"_s },
        { u"AED 5"_s, u"AED"_s },
        { u"US$ 12.00"_s, u"SGD"_s },
        { u"CA$ 20"_s, u"AUD"_s },
        { u"SGD 3"_s, u"SGD"_s },
        { u"AUD 3"_s, u"AUD"_s },
        { u"$5"_s, u"USD"_s },
        { u"5 usd"_s, u"USD"_s },
        { QString(), std::nullopt },
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(ReceiptParser::currency(text), expected) << text.toStdString();
}

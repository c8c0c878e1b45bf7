/*
 * Checks how MoneyFormat turns amounts and plain numbers into English words, using two tables of
 * inputs and expected texts. The first test goes through Currency::of and covers unit names,
 * fractions and the sign; the second calls numberWords directly, so the Indian and the Western
 * grouping can be tried on the same number. Both tables include the qint64 minimum, whose
 * magnitude does not fit the signed type.
 */
#include "Money/MoneyFormat.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

TEST(MoneyWords, AmountsInWords)
{
    struct Row {
        // Counted in the currency's smallest unit: 12'345'678 for INR is 1,23,456.78, while 1'500
        // for JPY has no fraction and stays 1500 yen.
        qint64 amount;
        const char* code;
        // The sign is not spoken, so -150'000 reads as 1500 rupees. A zero fraction drops the
        // "and" part, but a zero whole part is kept as Zero, and the unit stays plural even for
        // one, as in "One Cents".
        QString expected;
    };
    const Row rows[] = {
        { 12'345'678, "INR",
            u"Rupees One Lakh Twenty Three Thousand Four Hundred Fifty Six and Seventy Eight Paise Only"_s },
        { 100'000, "INR", u"Rupees One Thousand Only"_s },
        { 50, "INR", u"Rupees Zero and Fifty Paise Only"_s },
        { 0, "INR", u"Rupees Zero Only"_s },
        { -150'000, "INR", u"Rupees One Thousand Five Hundred Only"_s },
        { 1'000'000'000, "INR", u"Rupees One Crore Only"_s },
        { 123'456'789, "USD",
            u"Dollars One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven and Eighty Nine Cents Only"_s },
        { 150'000, "AED", u"Dollars One Thousand Five Hundred Only"_s },
        { 1'500, "KWD", u"Dollars One Only"_s },
        { 1'005, "EUR", u"Euro Ten and Five Cents Only"_s },
        { 1'500, "JPY", u"Japanese yen One Thousand Five Hundred Only"_s },
        { 1'099, "GBP", u"Pound sterling Ten and Ninety Nine Cents Only"_s },
        { 1'001, "SGD", u"Dollars Ten and One Cents Only"_s },
        { 250, "xyz", u"XYZ Two and Fifty Cents Only"_s },
        // The ends of the range read in full.
        { std::numeric_limits<qint64>::max(), "USD",
            u"Dollars Ninety Two Thousand Two Hundred Thirty Three Trillion Seven Hundred Twenty Billion Three Hundred "
            "Sixty Eight Million Five Hundred Forty Seven Thousand Seven Hundred Fifty Eight and Seven Cents Only"_s },
        { std::numeric_limits<qint64>::min(), "USD",
            u"Dollars Ninety Two Thousand Two Hundred Thirty Three Trillion Seven Hundred Twenty Billion Three Hundred "
            "Sixty Eight Million Five Hundred Forty Seven Thousand Seven Hundred Fifty Eight and Eight Cents Only"_s },
        { std::numeric_limits<qint64>::min(), "INR",
            u"Rupees Nine Hundred Twenty Two Crore Thirty Three Lakh Seventy Two Thousand Thirty Six Crore Eighty Five "
            "Lakh Forty Seven Thousand Seven Hundred Fifty Eight and Eight Paise Only"_s },
    };
    for (const Row& row : rows) {
        // Comparing as std::string lets a failed row print both texts readably, and EXPECT rather
        // than ASSERT lets the remaining rows still run.
        EXPECT_EQ(MoneyFormat::words(row.amount, Currency::of(QString::fromLatin1(row.code))).toStdString(),
            row.expected.toStdString())
            << row.code << " " << row.amount;
    }
}

TEST(MoneyWords, NumberWordsInBothScales)
{
    struct Row {
        // A whole number, with no fraction split off: 100'000 is One Lakh here, but One Thousand
        // rupees as an amount.
        qint64 n;
        bool indian;
        QString expected;
    };
    // Above a crore the Indian scale puts the crore count itself into words: 100'000'000'000'000
    // is 10'000'000 crore, so "One Crore Crore".
    const Row rows[] = {
        { 0, true, u"Zero"_s },
        { 0, false, u"Zero"_s },
        { 115, true, u"One Hundred Fifteen"_s },
        { 100'000, true, u"One Lakh"_s },
        { 100'000, false, u"One Hundred Thousand"_s },
        { 1'000'000'000, true, u"One Hundred Crore"_s },
        { 100'000'000'000'000, true, u"One Crore Crore"_s },
        { 1'001, false, u"One Thousand One"_s },
        { 20, false, u"Twenty"_s },
        { 99, true, u"Ninety Nine"_s },
        { 110, true, u"One Hundred Ten"_s },
        { 99'99'99'999, true, u"Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine"_s },
        { 1'000'000'000'000, false, u"One Trillion"_s },
        { 999'999'999'999'999, false,
            u"Nine Hundred Ninety Nine Trillion Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine "
            "Hundred Ninety Nine Thousand Nine Hundred Ninety Nine"_s },
        // From a thousand trillion on, the trillions are counted in words themselves.
        { 1'000'000'000'000'000, false, u"One Thousand Trillion"_s },
        { 1'000'000'000'000'001, false, u"One Thousand Trillion One"_s },
        { std::numeric_limits<qint64>::min(), false,
            u"Nine Million Two Hundred Twenty Three Thousand Three Hundred Seventy Two Trillion Thirty Six Billion "
            u"Eight "
            "Hundred Fifty Four Million Seven Hundred Seventy Five Thousand Eight Hundred Eight"_s },
        { -115, true, u"One Hundred Fifteen"_s },
    };
    // The failure message shows only n; for 0 and 100'000, which appear in both scales, the
    // expected text tells the rows apart.
    for (const Row& row : rows)
        EXPECT_EQ(MoneyFormat::numberWords(row.n, row.indian).toStdString(), row.expected.toStdString()) << row.n;
}

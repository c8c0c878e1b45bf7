/*
 * Keeps the built-in table of currencies and finds entries in it by code. The table is built once,
 * on first use, and handed out by reference, while a lookup returns a copy of its entry. A lookup
 * reports no failure: a code outside the table yields a made-up currency, so getting one back does
 * not prove that the code is known.
 */
#include "Currency.h"

using namespace Qt::Literals::StringLiterals;

qint64 Currency::scale() const
{
    qint64 result = 1;
    // Stops at 18 because 10^19 no longer fits in a qint64. An exponent of 3 gives 1000; zero or
    // below gives 1.
    for (qint64 i = 0; i < exponent && i < 18; ++i)
        result *= 10;
    return result;
}

const QList<Currency>& Currency::all()
{
    static const QList<Currency> table = {
        { u"INR"_s, 2, u"\u20B9"_s, u"Indian rupee"_s, u"en_IN"_s },
        { u"USD"_s, 2, u"$"_s, u"US dollar"_s, u"en_US"_s },
        { u"EUR"_s, 2, u"\u20AC"_s, u"Euro"_s, u"en_IE"_s },
        { u"GBP"_s, 2, u"\u00A3"_s, u"Pound sterling"_s, u"en_GB"_s },
        { u"AED"_s, 2, u"AED"_s, u"UAE dirham"_s, u"en_AE"_s },
        { u"SGD"_s, 2, u"S$"_s, u"Singapore dollar"_s, u"en_SG"_s },
        { u"AUD"_s, 2, u"A$"_s, u"Australian dollar"_s, u"en_AU"_s },
        { u"CAD"_s, 2, u"C$"_s, u"Canadian dollar"_s, u"en_CA"_s },
        { u"NZD"_s, 2, u"NZ$"_s, u"New Zealand dollar"_s, u"en_NZ"_s },
        { u"CHF"_s, 2, u"CHF"_s, u"Swiss franc"_s, u"de_CH"_s },
        { u"JPY"_s, 0, u"\u00A5"_s, u"Japanese yen"_s, u"ja_JP"_s },
        { u"KWD"_s, 3, u"KD"_s, u"Kuwaiti dinar"_s, u"en_KW"_s },
        { u"BHD"_s, 3, u"BD"_s, u"Bahraini dinar"_s, u"en_BH"_s },
        { u"SAR"_s, 2, u"SAR"_s, u"Saudi riyal"_s, u"en_SA"_s },
        { u"ZAR"_s, 2, u"R"_s, u"South African rand"_s, u"en_ZA"_s },
        { u"LKR"_s, 2, u"Rs"_s, u"Sri Lankan rupee"_s, u"en_LK"_s },
        { u"NPR"_s, 2, u"Rs"_s, u"Nepalese rupee"_s, u"en_NP"_s },
        { u"BDT"_s, 2, u"\u09F3"_s, u"Bangladeshi taka"_s, u"en_BD"_s },
    };
    return table;
}

Currency Currency::of(const QString& code)
{
    const QString upper = code.toUpper();
    for (const Currency& currency : all()) {
        // The table's codes are upper case, so «inr» matches only through the upper-cased text.
        if (currency.code == upper)
            return currency;
    }
    return Currency { upper, 2, upper, upper, u"en_US"_s };
}

const Currency& Currency::inr()
{
    static const Currency rupee = of(u"INR"_s);
    return rupee;
}

#pragma once

#include "Currency.h"

#include <QString>
#include <QStringView>

#include <optional>

// The text forms of the numbers of the books, in both directions. Nothing here depends on the
// machine's locale: digits are grouped with "," and decimals follow a "." whatever the region.
namespace MoneyFormat {

// What an amount for people shows besides its grouped digits; both by default.
struct Options {
    bool symbol = true;
    bool decimals = true;
};

// An amount for people: the currency's grouping (1,23,456.78 for rupees, 1,234,567.89 otherwise),
// a true minus sign (U+2212) before the symbol, and the currency's decimals. Without decimals the
// amount is rounded to whole units, halves to even.
QString string(qint64 amount, const Currency& currency, Options options = {});
// An amount for files: no grouping, no symbol, "." and an ASCII hyphen (-1234.56).
QString plain(qint64 amount, const Currency& currency);
// The same, added to the end of a text without a text of its own in between.
void appendPlain(QString& text, qint64 amount, const Currency& currency);
// A tax rate in basis points as a percentage without trailing zeros (18%, 2.5%).
QString rate(qint64 basisPoints);
// A quantity in thousandths without trailing zeros (1.5, 2).
QString quantity(qint64 milli);
// An exchange rate in millionths without trailing zeros (83.25, 1).
QString fxRate(qint64 micros);

// An amount as people and banks write it, in minor units of the currency: symbols and codes,
// Indian, Western or European grouping, a decimal comma or point, and a minus in front or behind,
// brackets or a "DR" suffix for negative amounts. A currency mark before or after the number (the
// rupee's «Rs.», «Rs», «INR», «₹», the currency's own code and symbol) is never part of it: «Rs.
// 2,500.00» is 2,500 rupees. Plain digits in E notation («1.5E+03», as spreadsheets export them)
// are read by their value. Absent when no number can be read or the amount does not fit 64 bits.
std::optional<qint64> parse(QStringView text, const Currency& currency);
// An amount as a person types or pastes it into an amount box: one number, grouped in one way or
// not at all, with at most one decimal separator and no more decimals than the currency has, and
// currency marks and signs only before or after it («₹ 2,500.50», «Rs.2500», «2,50,000», «2,500 INR»,
// «(450.00)»). Absent for any other text, which would read as some other amount: «12.5.2026» is no
// 12,52,026, «3 2,500» no 32,500, «2e3» no 2,000, «3Rs. 2,500» no 3.25, and «486.0099» or «0.005»
// in rupees no amount rounded to paise.
std::optional<qint64> parseTyped(QStringView text, const Currency& currency);
// A quantity in thousandths; absent for unreadable or negative text.
std::optional<qint64> parseQuantity(QStringView text);
// A quantity or distance as a person types it into its box, in thousandths: one plain number that
// is not negative (grouping commas only between whole groups, a decimal point and at most three
// decimals), with at most the unit it is counted in after it, in any case («12.5 km» for a distance
// in km, «2 hrs» for a line in hrs). Absent for any other text: «1.2.3» is no 1.2, «2e3» no 2,000, a
// word the unit is not («5k», «12 lakh», «2,500 INR») makes no quantity of 5, 12 or 2,500, and
// «1.2345» or «0.0004» no quantity rounded to thousandths.
std::optional<qint64> parseTypedQuantity(QStringView text, QStringView unit);
// An exchange rate in millionths; absent for unreadable text and rates that are not above 0 or
// round to 0 millionths.
std::optional<qint64> parseFXRate(QStringView text);
// An exchange rate as a person types it into a rate box, in millionths: one plain positive rate
// (grouping commas only between whole groups, a decimal point and at most six decimals), optionally
// followed by the home currency's code. Absent for any other text, which would read as another
// rate: «84,12» is no 8,412, «1 USD = 83.5 INR» no 1, and «84.1234567» no rate rounded to
// millionths.
std::optional<qint64> parseTypedFXRate(QStringView text, const Currency& home);

// An amount in English words as Indian invoices write it, unit first and "Only" last
// ("Rupees One Lakh Twenty Three Thousand ... and Seventy Eight Paise Only"); the sign is dropped.
QString words(qint64 amount, const Currency& currency);
// A whole number in words, in the Indian scale (crore, lakh) or the Western short scale
// (trillion, billion, million); a negative number reads like its magnitude.
QString numberWords(qint64 n, bool indian);

} // namespace MoneyFormat

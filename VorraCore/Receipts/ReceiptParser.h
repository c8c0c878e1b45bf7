#pragma once

#include "Models/Enumerations.h"
#include "Money/Day.h"
#include "Receipts/ReceiptGuess.h"
#include "Tax/TaxSplit.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// The heuristics that read a receipt's fields from its text lines. Pure functions: no state, no
// input or output, and no failure; text that gives nothing gives empty results.
namespace ReceiptParser {

// The whole guess for one receipt. `lines` are its text lines top first; `order` settles numeric
// dates such as 05/06/24; `today` bounds how far ahead a receipt date may lie.
ReceiptGuess parse(const QStringList& lines, DateOrder order, const Day& today);

// The shop's name: the first of the top six lines that is neither a header (invoice, GSTIN, phone,
// ...) nor mostly numbers; empty when there is none.
QString vendor(const QStringList& lines);
// The first valid GSTIN on the receipt (spaces inside ignored), else the first GSTIN-shaped text,
// else empty.
QString gstin(const QStringList& lines);
// The currency the text is written in, from symbols and codes ("INR", "EUR", "GBP", "AED", "SGD",
// "AUD", "USD").
std::optional<QString> currency(QStringView text);

// Every valid date written in the text: year-first dates in text order, then numeric dates with the
// year last, then day-month-name dates, then month-name-day dates. A two-digit year is the year
// ending in those digits within the hundred years that end twenty years after `today`'s (with today
// in 2026, 95 is 1995 and 45 is 2045). Also used to read bank statement dates.
QList<Day> dates(QStringView text, DateOrder order, const Day& today);
// The receipt's date: the first date from a line that mentions a date, else the first date at all;
// dates before 2000 or more than two days after today are not considered.
std::optional<Day> date(const QStringList& lines, DateOrder order, const Day& today);
// For each match of the pattern, the decimal integers of its capture groups (groups that did not
// take part or hold anything else are left out); only matches that give exactly three are kept.
QList<QList<qint64>> matches(const QRegularExpression& pattern, QStringView text);

// The amounts written on one line, left to right, in minor units read with two decimals; currency
// markers, percentages, long codes, long digit runs and dates are not amounts.
QList<qint64> amountsIn(QStringView line);

// The total, tax and tax split chosen from all lines of a receipt.
struct ReceiptAmounts {
    std::optional<qint64> total;
    std::optional<qint64> tax;
    TaxSplit split;

    bool operator==(const ReceiptAmounts&) const = default;
};

ReceiptAmounts amounts(const QStringList& lines);

} // namespace ReceiptParser

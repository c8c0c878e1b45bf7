#include "ReceiptGuess.h"

#include <QHashFunctions>

size_t qHash(const ReceiptGuess& guess, size_t seed) noexcept
{
    // Each optional field counts as a presence marker followed by its value (a fixed value when absent).
    return qHashMulti(seed, guess.vendor, guess.date.has_value(), guess.date.value_or(Day()), guess.total.has_value(),
        guess.total.value_or(0), guess.tax.has_value(), guess.tax.value_or(0), guess.taxSplit.cgst, guess.taxSplit.sgst,
        guess.taxSplit.igst, guess.taxSplit.other, guess.gstin, guess.currency.has_value(),
        guess.currency.value_or(QString()), guess.text);
}

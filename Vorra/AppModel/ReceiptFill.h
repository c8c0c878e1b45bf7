#pragma once

#include "Models/Library.h"
#include "Money/Currency.h"
#include "Money/Day.h"
#include "Receipts/ReceiptGuess.h"

#include <QString>

// How what was read from a receipt goes into an expense: a new expense made from it, an existing
// one whose empty fields it fills, or one read again, whose fields it replaces. The reader gives
// amounts in hundredths whatever the currency; they are brought into the currency's own minor
// units first, so that a yen or a dinar receipt keeps its value.
namespace ReceiptFill {

// Whether the file name ends in one of the thirteen receipt extensions, in any case.
bool hasReceiptExtension(const QString& path);

// An amount read in hundredths in the currency's minor units: unchanged for a currency of two
// decimals and for a code the currency table does not hold (compared exactly), else rounded half
// away from zero; unchanged when the result would not fit.
qint64 inMinorUnits(qint64 hundredths, const QString& currency);
// The guess with its total, tax and each part of its tax split in the currency's minor units.
ReceiptGuess inCurrency(ReceiptGuess guess, const QString& currency);

// A new expense from the guess: its vendor, day (else today), amounts, GSTIN and currency (else
// the home currency) with the stored rate, a suggested category (else "Other"), the tax claim and
// payment method the books' regime gives, and the tax split read or worked out. Under GST the tax
// is claimed only with the vendor's valid GSTIN.
Expense newExpense(const Library& library, const ReceiptGuess& guess, const Day& today);
// The expense with its empty fields filled from the guess: a vendor that is empty or "Trip", an
// amount and a tax of 0, a missing GSTIN. The currency and everything else stay; a split the program
// worked out follows the state of a GSTIN filled in.
Expense filled(const Library& library, Expense expense, const ReceiptGuess& guess);
// The expense with every field the guess holds a value for replaced by it (reading a receipt again).
// A tax read sets the claim as the category says, but under GST only with the vendor's valid GSTIN:
// without one the claim stays as it was.
Expense refilled(const Library& library, Expense expense, const ReceiptGuess& guess);

} // namespace ReceiptFill

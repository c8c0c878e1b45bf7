#pragma once

#include "Currency.h"

#include <QStringList>
#include <QStringView>

// The marks written beside an amount to say its currency («Rs. 2,500.00», «500 INR», «$12.50»). A
// mark is never part of the number: the point of «Rs.» is no decimal point.
namespace CurrencyMarks {

// How the rupee is written on bills, in statements and by people, longest first: «Rs.», «INR»,
// «Rs», «₹». Readers of amounts in any currency take these as marks.
const QStringList& rupee();

// The same marks as alternatives of a regular expression, the longest tried first.
QString rupeePattern();

// The text without the marks at its start and at its end, nor the blanks beside them: the rupee's
// and the currency's own code and symbol, in any letter case. A mark of letters counts only apart
// from other letters, so «Rsx 5» keeps its letters, and the «R» of «DR» is no rand.
QStringView withoutMarks(QStringView text, const Currency& currency);

} // namespace CurrencyMarks

/*
 * Turns a scope and an anchor day into the period to report on, and moves that anchor by whole
 * months.
 */
#include "TaxPeriod.h"

Period TaxPeriod::period(const FinancialYear& chosenYear, qint64 fyStart) const
{
    switch (scope) {
    case month:
        return Period::month(anchor);
    case quarter:
        return Period::quarter(anchor, fyStart);
    default:
        return Period::fy(chosenYear);
    }
}

void TaxPeriod::step(int direction)
{
    // Stepping a quarter back from 15 May gives 15 February; a direction of 0 counts as forward.
    anchor = anchor.addingMonths((scope == month ? 1 : 3) * (direction < 0 ? -1 : 1));
}

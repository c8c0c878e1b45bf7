#pragma once

#include "Money/Day.h"
#include "Reports/Period.h"

// The period the tax tab covers: the calendar month or the quarter of the financial year that
// holds an anchor day, or the whole financial year chosen in the screen's header.
struct TaxPeriod {
    enum Scope { month = 0, quarter = 1, year = 2 };

    int scope = quarter;
    Day anchor;

    // The period for the year chosen in the header and the books' first month of the year. Any
    // scope other than month and quarter is the year.
    Period period(const FinancialYear& chosenYear, qint64 fyStart) const;
    // The anchor moved one month (month scope) or three (otherwise) back or on; the day of the
    // month is kept, cut to the target month's length.
    void step(int direction);
    bool stepsShown() const { return scope == month || scope == quarter; }
};

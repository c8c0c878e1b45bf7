#pragma once

#include "Money/Day.h"

struct Reports;

// The home screen's figures for one calendar month, in minor units of the home currency: what
// came in (payments received), what was billed (invoices less credit notes), what went out
// (spending net of claimed tax), the tax to set aside (never negative; 0 when the business
// charges no tax) and how many expenses the month holds.
struct MonthFigures {
    qint64 cameIn = 0;
    qint64 billed = 0;
    qint64 wentOut = 0;
    qint64 tax = 0;
    qint64 expenseCount = 0;

    // What came in less what went out; negative when more went out. Both are net of tax already
    // (income without the tax billed, spending without the tax claimed), so the tax set aside is
    // not taken off again.
    qint64 kept() const;

    // The figures of the month that starts on `month`, from the calculator's books.
    static MonthFigures of(const Reports& reports, const Day& month);

    bool operator==(const MonthFigures&) const = default;
};

#pragma once

#include "Money/Day.h"

#include <QString>

// One month of a financial year: its income on the basis asked for and its spending, in minor
// units of the home currency.
struct MonthRow {
    Day month; // the first day of the month
    qint64 income = 0;
    qint64 expenses = 0;

    qint64 profit() const { return income - expenses; }
    // "2024-04"
    QString id() const { return month.monthKey(); }

    bool operator==(const MonthRow&) const = default;
};

size_t qHash(const MonthRow& row, size_t seed = 0) noexcept;

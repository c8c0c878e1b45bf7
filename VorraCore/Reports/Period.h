#pragma once

#include "Money/Day.h"

#include <QString>

// An inclusive range of days: every report works on one. A range whose first day lies after its
// last holds no day, so every sum over it is 0.
struct Period {
    Day from;
    Day to;

    Period() = default;
    Period(const Day& first, const Day& last)
        : from(first)
        , to(last)
    {
    }

    // The twelve months of the financial year.
    static Period fy(const FinancialYear& year);
    // The calendar month that holds the day.
    static Period month(const Day& day);
    // The three months, counted from the financial year's start month, that hold the day.
    static Period quarter(const Day& day, qint64 fyStart);

    // Both ends are included.
    bool contains(const Day& day) const { return from <= day && day <= to; }
    // "April 2024" for a whole calendar month, else "1 Apr 2024 – 31 Mar 2025".
    QString label() const;

    bool operator==(const Period&) const = default;
};

size_t qHash(const Period& period, size_t seed = 0) noexcept;

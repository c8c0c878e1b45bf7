#pragma once

#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

struct FinancialYear;

// A calendar day with no time of day and no time zone: the only notion of a date in the books.
// Constructing one from three numbers checks nothing; only reading text validates.
struct Day {
    qint64 y = 2000;
    qint64 m = 1;
    qint64 d = 1;

    constexpr Day() = default;
    constexpr Day(qint64 year, qint64 month, qint64 day)
        : y(year)
        , m(month)
        , d(day)
    {
    }

    // Reads the text form ("2024-04-01", also unpadded "2024-4-1"); absent when it is not a real day.
    static std::optional<Day> fromIso(QStringView text);
    // Today in the Gregorian calendar and the local time zone, or the day VORRA_TODAY names.
    static Day today();
    // The Gregorian day on which a moment falls in the local time zone.
    static Day fromDateTime(const QDateTime& moment);
    // Length of a month; any month number outside 1 to 12 has 31 days.
    static qint64 daysIn(qint64 year, qint64 month);
    // The year a year written with two digits stands for, wherever a date is read (a receipt, a
    // statement, a date typed into a field): the year ending in those digits within the hundred
    // years that end twenty years after today's. In 2026, 95 is 1995, 46 is 2046 and 47 is 1947.
    // A year of 100 or more, or below 0, is the year as written.
    static qint64 fullYear(qint64 year, const Day& today);

    // Noon of the day in the local time zone (the present moment when there is no such day).
    QDateTime date() const;
    QString iso() const;
    QString monthKey() const;
    QString description() const { return iso(); }
    // The day written with a date pattern ("d MMM yyyy"), English month and weekday names.
    QString formatted(QStringView pattern) const;

    Day addingDays(qint64 days) const;
    qint64 daysUntil(const Day& other) const;
    Day addingMonths(qint64 months) const;
    Day firstOfMonth() const { return { y, m, 1 }; }
    Day lastOfMonth() const { return { y, m, daysIn(y, m) }; }
    FinancialYear financialYear(qint64 startMonth) const;

    auto operator<=>(const Day&) const = default;
};

// Twelve months from startMonth of startYear. Ordered by start year only.
struct FinancialYear {
    qint64 startYear = 2000;
    qint64 startMonth = 4;

    // "2024-25", or "2024" for a year that starts in January.
    QString label() const;
    // "24-25", or "2024" for a year that starts in January: what number series print.
    QString shortLabel() const;
    QString id() const { return label(); }
    Day start() const { return { startYear, startMonth, 1 }; }
    Day end() const;
    bool contains(const Day& day) const;
    FinancialYear previous() const { return { startYear - 1, startMonth }; }
    FinancialYear next() const { return { startYear + 1, startMonth }; }
    // The first day of each of the twelve months, in order.
    QList<Day> months() const;

    bool operator==(const FinancialYear&) const = default;
    bool operator<(const FinancialYear& other) const { return startYear < other.startYear; }
    bool operator>(const FinancialYear& other) const { return startYear > other.startYear; }
    bool operator<=(const FinancialYear& other) const { return startYear <= other.startYear; }
    bool operator>=(const FinancialYear& other) const { return startYear >= other.startYear; }
};

size_t qHash(const Day& day, size_t seed = 0) noexcept;

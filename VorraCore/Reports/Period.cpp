/*
 * Builds inclusive day ranges around a day or a financial year, then labels and hashes them by
 * their two end days.
 */
#include "Period.h"

using namespace Qt::Literals::StringLiterals;

Period Period::fy(const FinancialYear& year)
{
    return { year.start(), year.end() };
}

Period Period::month(const Day& day)
{
    return { day.firstOfMonth(), day.lastOfMonth() };
}

Period Period::quarter(const Day& day, qint64 fyStart)
{
    // Adding 12 keeps the remainder from going negative: with fyStart 4, February gives 10, so
    // firstMonth is 9 and the quarter runs from January to March.
    const qint64 sinceStart = ((day.m - fyStart) % 12 + 12) % 12;
    const qint64 firstMonth = sinceStart / 3 * 3;
    const Day yearStart { day.m < fyStart ? day.y - 1 : day.y, fyStart, 1 };
    const Day first = yearStart.addingMonths(firstMonth);
    return { first, first.addingMonths(3).addingDays(-1) };
}

QString Period::label() const
{
    if (from.d == 1 && to == from.lastOfMonth())
        return from.formatted(u"MMMM yyyy");
    return from.formatted(u"d MMM yyyy") + u" \u2013 "_s + to.formatted(u"d MMM yyyy");
}

size_t qHash(const Period& period, size_t seed) noexcept
{
    return qHashMulti(seed, period.from.y, period.from.m, period.from.d, period.to.y, period.to.m, period.to.d);
}

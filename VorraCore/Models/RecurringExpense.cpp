/*
 * Lists and names the repeat intervals and works out the day an expense next falls on. Weekly
 * steps add days; the others become a single month count, moved on and split back into year and
 * month. No state is kept between calls.
 */
#include "RecurringExpense.h"

#include "Money/MoneyMath.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

template <>
const QList<Frequency>& allCases<Frequency>()
{
    static const QList<Frequency> cases
        = { Frequency::weekly, Frequency::monthly, Frequency::quarterly, Frequency::yearly };
    return cases;
}

QString rawValue(Frequency frequency)
{
    switch (frequency) {
    case Frequency::weekly:
        return u"weekly"_s;
    case Frequency::monthly:
        return u"monthly"_s;
    case Frequency::quarterly:
        return u"quarterly"_s;
    case Frequency::yearly:
        return u"yearly"_s;
    }
    return {};
}

QString title(Frequency frequency)
{
    switch (frequency) {
    case Frequency::weekly:
        return u"Weekly"_s;
    case Frequency::monthly:
        return u"Monthly"_s;
    case Frequency::quarterly:
        return u"Quarterly"_s;
    case Frequency::yearly:
        return u"Yearly"_s;
    }
    return {};
}

namespace {

qint64 monthsPerStep(Frequency frequency)
{
    switch (frequency) {
    case Frequency::weekly:
        return 0;
    case Frequency::monthly:
        return 1;
    case Frequency::quarterly:
        return 3;
    case Frequency::yearly:
        return 12;
    }
    return 1;
}

// Floor division and its remainder, for month counts before year 0.
__int128 floorDiv(__int128 n, __int128 d)
{
    const __int128 q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

} // namespace

Day next(Frequency frequency, const Day& after, qint64 anchorDay)
{
    // Has to come first: monthsPerStep gives 0 for weekly, which would stay in the same month.
    if (frequency == Frequency::weekly)
        return after.addingDays(7);
    // An anchor below 1 only comes from a hand-edited file; day 0 or less would be no day at all.
    const qint64 anchor = std::max<qint64>(1, anchorDay);
    // Months from year 0, January as 0; 128 bits so that an extreme year times 12 cannot overflow.
    const __int128 count = static_cast<__int128>(after.y) * 12 + (after.m - 1) + monthsPerStep(frequency);
    // Rounding down keeps the month within 1 to 12: a count of -1 is December of year -1.
    const __int128 year = floorDiv(count, 12);
    const qint64 month = qint64(count - year * 12) + 1;
    const qint64 targetYear = MoneyMath::saturate(year);
    // Anchor 31 gives 29 February 2024 after 31 January, then 31 March, since the anchor itself is
    // never shortened.
    return { targetYear, month, std::min(anchor, Day::daysIn(targetYear, month)) };
}

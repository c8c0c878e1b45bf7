/*
 * Reads, writes and moves calendar days, and derives financial years from them. Day arithmetic and
 * weekdays go through QDate, while month arithmetic counts months since year 0 in 128 bits and
 * turns the count back into a year and month. Since a Day may hold numbers that are no real day,
 * each conversion to QDate is checked, and the methods fall back to a fixed answer instead of
 * failing. Results of adding days or months stop at the end of 9999, the last year that fromIso
 * accepts.
 */
#include "Day.h"

#include "Money/MoneyMath.h"

#include "Support/Graphemes.h"
#include <QHashFunctions>
#include <QTimeZone>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<const char16_t*, 12> kShortMonths
    = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
constexpr std::array<const char16_t*, 12> kLongMonths = { u"January", u"February", u"March", u"April", u"May", u"June",
    u"July", u"August", u"September", u"October", u"November", u"December" };
// Monday comes first, to match QDate::dayOfWeek, which counts from 1 for Monday.
constexpr std::array<const char16_t*, 7> kShortWeekdays = { u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun" };
constexpr std::array<const char16_t*, 7> kLongWeekdays
    = { u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday" };

// Decimal text of a number, left-padded with "0" to `width` characters (a minus sign counts).
QString padded(qint64 value, int width)
{
    QString text = QString::number(value);
    while (text.size() < width)
        text.prepend(u'0');
    return text;
}

// "+123" or "123" in the 64-bit range; anything else is not a number.
std::optional<qint64> readPiece(QStringView piece)
{
    QStringView digits = piece;
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || __builtin_add_overflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

QDate qDate(const Day& day)
{
    // The range check comes before the casts, as a huge year cut down to int could turn into a
    // plausible one. Days such as 31 April pass here and come out as an invalid QDate.
    if (day.y < -100000 || day.y > 100000 || day.m < 1 || day.m > 12 || day.d < 1 || day.d > 31)
        return {};
    return QDate(int(day.y), int(day.m), int(day.d));
}

Day fromQDate(const QDate& date)
{
    return { date.year(), date.month(), date.day() };
}

// Year, month (1 to 12) of a month count y × 12 + (m − 1), made 0 when negative.
Day monthFromTotal(__int128 total, qint64 day)
{
    if (total < 0)
        total = 0;
    // A total of 24291 is 2024 × 12 + 3, which gives year 2024 and month 4.
    const qint64 year = MoneyMath::saturate(total / 12);
    const qint64 month = qint64(total % 12) + 1;
    return { year, month, day };
}

// Days are written with four-digit years, and a later one could not be read back: arithmetic that
// runs past the last day of 9999 (a due date 30 days after 31 Dec 9999) stops at that day.
Day withinWritableYears(const Day& day)
{
    if (day.y > 9999)
        return { 9999, 12, 31 };
    return day;
}

} // namespace

std::optional<Day> Day::fromIso(QStringView text)
{
    const QStringView head = Graphemes::first(text, 10);
    QList<qint64> numbers;
    for (QStringView piece : head.split(u'-', Qt::SkipEmptyParts)) {
        if (const auto number = readPiece(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    const Day day { numbers[0], numbers[1], numbers[2] };
    // A year past 9999 could not be written back and read again, so it is no day.
    if (day.y > 9999 || day.m < 1 || day.m > 12 || day.d < 1 || day.d > 31)
        return std::nullopt;
    // Catches days that pass the limit of 31, such as 2023-02-29. The month must be checked first,
    // because daysIn answers 31 for a month that does not exist.
    if (day.d > daysIn(day.y, day.m))
        return std::nullopt;
    return day;
}

Day Day::today()
{
    if (qEnvironmentVariableIsSet("VORRA_TODAY")) {
        // An unreadable value is ignored and the system clock is used.
        if (const auto pinned = fromIso(qEnvironmentVariable("VORRA_TODAY")))
            return *pinned;
    }
    return fromQDate(QDate::currentDate());
}

Day Day::fromDateTime(const QDateTime& moment)
{
    // An invalid moment ends up as the default day, 2000-01-01.
    const QDate date = moment.toLocalTime().date();
    if (!date.isValid())
        return {};
    return fromQDate(date);
}

qint64 Day::fullYear(qint64 year, const Day& today)
{
    constexpr qint64 kYearsAheadOfToday = 20;
    if (year < 0 || year >= 100)
        return year;
    const qint64 last = today.y + kYearsAheadOfToday;
    // Steps back from the last year of the window to the nearest one with the same two digits.
    // With today in 2026, last is 2046: for 95, (2046 − 95) % 100 is 51, giving 1995. Adding 100
    // before the second remainder keeps the step from being negative when last is smaller than the
    // year.
    return last - ((last - year) % 100 + 100) % 100;
}

qint64 Day::daysIn(qint64 year, qint64 month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2: {
        // So 2000 is a leap year and 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    default:
        return 31;
    }
}

QDateTime Day::date() const
{
    const QDate day = qDate(*this);
    if (!day.isValid())
        return QDateTime::currentDateTime();
    // Noon keeps clear of clock changes, which in some time zones leave a day without a midnight.
    return QDateTime(day, QTime(12, 0));
}

QString Day::iso() const
{
    // The year is not padded: year 5 is written «5-01-01», which fromIso still reads, but such
    // texts do not sort in date order.
    return QString::number(y) + u'-' + padded(m, 2) + u'-' + padded(d, 2);
}

QString Day::monthKey() const
{
    return QString::number(y) + u'-' + padded(m, 2);
}

// Walks the pattern in runs of one repeated letter, the run's length choosing the form: «d MMM
// yyyy» writes 1 April 2024 as «1 Apr 2024». Numbers and month names come straight from the
// fields, so they appear even for a day that does not exist; weekdays need a valid QDate and are
// left out otherwise.
QString Day::formatted(QStringView pattern) const
{
    const QDate day = qDate(*this);
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted literal text; two quotes stand for one.
            qsizetype j = i + 1;
            if (j < pattern.size() && pattern[j] == u'\'') {
                out += u'\'';
                i = j + 1;
                continue;
            }
            while (j < pattern.size()) {
                if (pattern[j] == u'\'') {
                    // A doubled quote inside quoted text is one quote and does not close it:
                    // 'o''clock' gives o'clock.
                    if (j + 1 < pattern.size() && pattern[j + 1] == u'\'') {
                        out += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += pattern[j];
                ++j;
            }
            // Without a closing quote, j is at the pattern's end, so the rest has been taken as
            // literal text and the outer loop stops.
            i = j + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const int count = int(run);
        switch (c.unicode()) {
        case u'd':
            out += padded(d, count);
            break;
        case u'M':
        case u'L':
            // The range test guards the table index; a month outside 1 to 12 is written as digits.
            if (count >= 4 && m >= 1 && m <= 12)
                out += QStringView(kLongMonths[m - 1]);
            else if (count == 3 && m >= 1 && m <= 12)
                out += QStringView(kShortMonths[m - 1]);
            else
                out += padded(m, count);
            break;
        case u'y':
            // The double remainder keeps a negative year within 0 to 99: −1 gives 99.
            if (count == 2)
                out += padded(((y % 100) + 100) % 100, 2);
            else
                out += padded(y, count);
            break;
        case u'E':
            if (day.isValid()) {
                const int weekday = day.dayOfWeek() - 1;
                out += count >= 4 ? QStringView(kLongWeekdays[weekday]) : QStringView(kShortWeekdays[weekday]);
            }
            break;
        default:
            out += pattern.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

Day Day::addingDays(qint64 days) const
{
    const QDate day = qDate(*this);
    if (!day.isValid())
        return *this;
    const QDate moved = day.addDays(days);
    // A day that is not real, or a move beyond what QDate can hold, leaves the day unchanged.
    if (!moved.isValid())
        return *this;
    return withinWritableYears(fromQDate(moved));
}

qint64 Day::daysUntil(const Day& other) const
{
    const QDate from = qDate(*this);
    const QDate to = qDate(other);
    // Zero therefore means either the same day or that one of the two is not real. An earlier
    // other day gives a negative count.
    if (!from.isValid() || !to.isValid())
        return 0;
    return from.daysTo(to);
}

Day Day::addingMonths(qint64 months) const
{
    const __int128 total = static_cast<__int128>(y) * 12 + (m - 1) + months;
    Day moved = monthFromTotal(total, 1);
    // The day is cut to the length of the month reached: 31 January 2024 plus one month is 29
    // February. The cut is not undone later, so adding another month gives 29 March, whereas
    // adding two at once gives 31 March.
    moved.d = std::min(d, daysIn(moved.y, moved.m));
    return withinWritableYears(moved);
}

FinancialYear Day::financialYear(qint64 startMonth) const
{
    // With a start in April, March 2025 belongs to the year that began in 2024 and April 2025 to
    // the one beginning in 2025.
    return { m >= startMonth ? y : y - 1, startMonth };
}

QString FinancialYear::label() const
{
    if (startMonth == 1)
        return QString::number(startYear);
    // The remainder wraps at a century: 1999 gives «1999-00».
    return QString::number(startYear) + u'-' + padded((startYear + 1) % 100, 2);
}

QString FinancialYear::shortLabel() const
{
    if (startMonth == 1)
        return QString::number(startYear);
    return padded(startYear % 100, 2) + u'-' + padded((startYear + 1) % 100, 2);
}

Day FinancialYear::end() const
{
    // Takes the first day of the following year and steps back one, so the last month's length
    // needs no case of its own: a year from March 2023 ends on 29 February 2024.
    const __int128 total = static_cast<__int128>(startYear) * 12 + (startMonth - 1) + 12;
    return monthFromTotal(total, 1).addingDays(-1);
}

bool FinancialYear::contains(const Day& day) const
{
    // Both the first and the last day belong to the year.
    return !(day < start()) && !(end() < day);
}

QList<Day> FinancialYear::months() const
{
    QList<Day> result;
    result.reserve(12);
    // Months past December carry into the next year: from April 2024, i = 9 gives January 2025.
    for (int i = 0; i < 12; ++i)
        result.append(monthFromTotal(static_cast<__int128>(startYear) * 12 + (startMonth - 1) + i, 1));
    return result;
}

size_t qHash(const Day& day, size_t seed) noexcept
{
    // Has to cover the same fields as the equality of Day, so that equal days hash alike.
    return qHashMulti(seed, day.y, day.m, day.d);
}

/*
 * Checks the calendar day used for dates: its text forms, arithmetic, today's date, two-digit
 * years and English month names, and the financial years built on it. A day is a plain year, month
 * and day, so results must not shift with the time zone or the default locale. Tests that change
 * the environment or the default locale put it back, since both are shared by the whole process.
 */
#include "Money/Day.h"

#include <QLocale>
#include <QTimeZone>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets an environment variable for the life of a scope and restores it afterwards.
class ScopedEnv {
public:
    // The old value is read in the initialiser list, before set() overwrites it. Only the pointer
    // to the name is kept, so the name must outlive the object; the tests pass literals.
    ScopedEnv(const char* name, std::optional<QByteArray> value)
        : m_name(name)
        , m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnv() { set(m_old); }

private:
    // No value unsets the variable, while an empty one leaves it set but empty. The constructor
    // and destructor both come through here, so a variable that was absent before is absent again
    // afterwards.
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
        // The C library keeps the zone it last read from TZ, so it has to be told to read it
        // again, on restoring as well as on setting.
        if (qstrcmp(m_name, "TZ") == 0)
            tzset();
    }
    const char* m_name;
    // Empty when the variable was not set at all, as distinct from set to an empty text.
    std::optional<QByteArray> m_old;
};

} // namespace

TEST(Day, TextForms)
{
    EXPECT_EQ(Day(2024, 4, 1).iso(), u"2024-04-01"_s);
    // The year is written without padding, while month and day always take two digits.
    EXPECT_EQ(Day(987, 12, 5).iso(), u"987-12-05"_s);
    EXPECT_EQ(Day(2024, 4, 1).monthKey(), u"2024-04"_s);
    EXPECT_EQ(Day(-5, 1, 2).iso(), u"-5-01-02"_s);
    EXPECT_EQ(Day(2024, 4, 1).description(), u"2024-04-01"_s);
}

TEST(Day, ReadsTextForm)
{
    struct Row {
        const char16_t* text;
        std::optional<Day> expected;
    };
    // Reading is more lenient than writing: unpadded numbers, a doubled dash, a leading "x-" and a
    // time after the day are accepted. The day must still exist, so February 29 is read for 2024
    // and refused for 2023.
    const Row rows[] = {
        { u"2024-04-01", Day(2024, 4, 1) },
        { u"2024-4-1", Day(2024, 4, 1) },
        { u"2024--4-1", Day(2024, 4, 1) },
        { u"x-2024-4-1", Day(2024, 4, 1) },
        { u"2024-04-01T23:59:59+05:30", Day(2024, 4, 1) },
        { u"2024-02-29", Day(2024, 2, 29) },
        { u"+2024-+4-1", Day(2024, 4, 1) },
        { u"0-1-1", Day(0, 1, 1) },
        { u"2023-02-29", std::nullopt },
        { u"2024-04-31", std::nullopt },
        { u"2024-13-01", std::nullopt },
        { u"2024-00-10", std::nullopt },
        { u"2024-04-00", std::nullopt },
        { u"20240401", std::nullopt },
        { u"01/04/2024", std::nullopt },
        { u" 2024-04-01", std::nullopt },
        { u"2024-04", std::nullopt },
        { u"", std::nullopt },
        // A year past 9999 could not be read back once written.
        { u"99999-1-1", std::nullopt },
        { u"99999-01-1", std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(Day::fromIso(QStringView(row.text)), row.expected) << QString::fromUtf16(row.text).toStdString();
}

TEST(Day, TodayHonoursPinnedDayOnlyWhenValid)
{
    {
        // The variable replaces the clock for Day::today(), and asking again gives the same day.
        ScopedEnv pinned("VORRA_TODAY", QByteArrayLiteral("2025-03-31"));
        EXPECT_EQ(Day::today(), Day(2025, 3, 31));
        EXPECT_EQ(Day::today(), Day(2025, 3, 31));
    }
    const Day real = Day::fromDateTime(QDateTime::currentDateTime());
    // A pin that is no readable day is ignored: a word, an empty value, or a year too large to be
    // read back. Today then comes from the clock.
    for (const QByteArray& value : { QByteArrayLiteral("yesterday"), QByteArray(), QByteArrayLiteral("99999-1-1") }) {
        ScopedEnv pinned("VORRA_TODAY", value);
        EXPECT_EQ(Day::today(), real) << value.toStdString();
    }
}

TEST(Day, TodayIsGregorianWhateverTheLocale)
{
    // Unset for this test, so that a pin in the surrounding environment cannot stand in for the
    // clock.
    ScopedEnv pinned("VORRA_TODAY", std::nullopt);
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    const QDate date = QDate::currentDate();
    EXPECT_EQ(Day::today(), Day(date.year(), date.month(), date.day()));
    // The Thai Buddhist calendar counts 543 years ahead, so 2025 would be 2568 there. A year below
    // 2500 shows that the locale's calendar was not used.
    EXPECT_LT(Day::today().y, 2500);
    QLocale::setDefault(saved);
}

TEST(Day, Arithmetic)
{
    EXPECT_EQ(Day(2024, 1, 31).addingMonths(1), Day(2024, 2, 29));
    EXPECT_EQ(Day(2023, 1, 31).addingMonths(1), Day(2023, 2, 28));
    // The day is cut to the length of the month reached, going backwards too: March 31 less 13
    // months is February 28 of 2023.
    EXPECT_EQ(Day(2024, 3, 31).addingMonths(-1), Day(2024, 2, 29));
    EXPECT_EQ(Day(2024, 3, 31).addingMonths(-13), Day(2023, 2, 28));
    EXPECT_EQ(Day(2024, 5, 15).addingMonths(12), Day(2025, 5, 15));
    // Months stop at the start of year 0: five months before its January 15 is still that January
    // 15.
    EXPECT_EQ(Day(0, 1, 15).addingMonths(-5), Day(0, 1, 15));
    EXPECT_EQ(Day(2024, 12, 31).addingDays(1), Day(2025, 1, 1));
    EXPECT_EQ(Day(2024, 3, 1).addingDays(-1), Day(2024, 2, 29));
    EXPECT_EQ(Day(2024, 3, 31).daysUntil(Day(2024, 4, 2)), 2);
    EXPECT_EQ(Day(2024, 4, 2).daysUntil(Day(2024, 3, 31)), -2);
    EXPECT_EQ(Day(2024, 2, 10).firstOfMonth(), Day(2024, 2, 1));
    EXPECT_EQ(Day(2024, 2, 10).lastOfMonth(), Day(2024, 2, 29));
    // Arithmetic never reaches a day that could not be written and read back.
    EXPECT_EQ(Day(9999, 12, 31).addingDays(30), Day(9999, 12, 31));
    // Past the top the result is the last day of 9999, not the same day number in December: the
    // 15th plus one month gives the 31st.
    EXPECT_EQ(Day(9999, 12, 15).addingMonths(1), Day(9999, 12, 31));
    EXPECT_EQ(Day::fromIso(Day(9999, 12, 2).addingDays(45).iso()), Day(9999, 12, 31));
    // Out-of-range values from a hand-made day never overflow.
    const qint64 big = std::numeric_limits<qint64>::max();
    EXPECT_NO_THROW(Day(big, 12, 1).addingMonths(big));
    // A day already beyond the range comes back unchanged.
    EXPECT_EQ(Day(big, 1, 1).addingDays(3), Day(big, 1, 1));
}

TEST(Day, CountsDaysAcrossDaylightSaving)
{
    // Clocks here go forward on March 10 and back on November 3, 2024. Midnight on March 9 to
    // midnight on March 11 is 47 hours, which whole 24-hour steps would count as one day; 48 hours
    // from midnight on November 2 end at 23:00 on the 3rd.
    ScopedEnv zone("TZ", QByteArrayLiteral("America/New_York"));
    EXPECT_EQ(Day(2024, 3, 9).daysUntil(Day(2024, 3, 11)), 2);
    EXPECT_EQ(Day(2024, 3, 9).addingDays(2), Day(2024, 3, 11));
    EXPECT_EQ(Day(2024, 11, 2).addingDays(2), Day(2024, 11, 4));
    EXPECT_EQ(Day::fromDateTime(Day(2024, 3, 10).date()), Day(2024, 3, 10));
}

TEST(Day, MonthLengths)
{
    // A century is a leap year only when 400 divides it: 1900 is not, 2000 is.
    EXPECT_EQ(Day::daysIn(1900, 2), 28);
    EXPECT_EQ(Day::daysIn(2000, 2), 29);
    EXPECT_EQ(Day::daysIn(2023, 2), 28);
    EXPECT_EQ(Day::daysIn(2024, 4), 30);
    // A month outside 1 to 12 is answered with 31 days instead of failing.
    EXPECT_EQ(Day::daysIn(2024, 13), 31);
    EXPECT_EQ(Day::daysIn(2024, 0), 31);
}

// A two-digit year is the year ending in those digits within the hundred years that end twenty
// years after today's, on either side of a century; other years are as written.
TEST(Day, ReadsATwoDigitYearNearToday)
{
    // In 2026 the hundred years run from 1947 to 2046, so 46 is 2046 and 47 is 1947. In 2080 they
    // run from 2001 to 2100, so 0 is 2100 and 1 is 2001. Written years of 100 or more, or below 0,
    // pass through.
    const struct {
        Day today;
        qint64 written;
        qint64 year;
    } rows[] = {
        { Day(2026, 1, 10), 95, 1995 },
        { Day(2026, 1, 10), 24, 2024 },
        { Day(2026, 1, 10), 46, 2046 },
        { Day(2026, 1, 10), 47, 1947 },
        { Day(2026, 12, 31), 0, 2000 },
        { Day(2025, 6, 15), 99, 1999 },
        { Day(2025, 6, 15), 50, 1950 },
        { Day(2025, 6, 15), 45, 2045 },
        { Day(2080, 3, 1), 0, 2100 },
        { Day(2080, 3, 1), 1, 2001 },
        { Day(2080, 3, 1), 99, 2099 },
        { Day(2026, 1, 10), 2024, 2024 },
        { Day(2026, 1, 10), 100, 100 },
        { Day(2026, 1, 10), -5, -5 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(Day::fullYear(row.written, row.today), row.year) << row.written << " in " << row.today.y;
}

TEST(Day, FormatsWithEnglishNamesWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const Day day(2024, 4, 1);
    // The weekday is written EEE, where Qt's own date formats use ddd, so these patterns cannot
    // simply be handed to QDate::toString.
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        { u"d MMM", u"1 Apr" },
        { u"d MMM yy", u"1 Apr 24" },
        { u"d MMM yyyy", u"1 Apr 2024" },
        { u"MMM", u"Apr" },
        { u"MMMM", u"April" },
        { u"MMM yyyy", u"Apr 2024" },
        { u"MMMM yyyy", u"April 2024" },
        { u"d", u"1" },
        { u"dd/MM/yyyy", u"01/04/2024" },
        { u"MM/dd/yyyy", u"04/01/2024" },
        { u"EEE d MMM", u"Mon 1 Apr" },
    };
    for (const auto& [pattern, expected] : rows)
        EXPECT_EQ(day.formatted(QStringView(pattern)), QString::fromUtf16(expected));
    // Three letters, not the "Sept" that some English locales write.
    EXPECT_EQ(Day(2024, 9, 3).formatted(u"d MMM"), u"3 Sep"_s);
    QLocale::setDefault(saved);
}

TEST(FinancialYear, AprilToMarch)
{
    // With a start month of 4, March 31 still belongs to the year that began the April before.
    const FinancialYear earlier = Day(2024, 3, 31).financialYear(4);
    EXPECT_EQ(earlier.label(), u"2023-24"_s);
    EXPECT_EQ(earlier.shortLabel(), u"23-24"_s);
    const FinancialYear year = Day(2024, 4, 1).financialYear(4);
    EXPECT_EQ(year, (FinancialYear { 2024, 4 }));
    EXPECT_EQ(year.label(), u"2024-25"_s);
    EXPECT_EQ(year.id(), u"2024-25"_s);
    EXPECT_EQ(year.end(), Day(2025, 3, 31));
    EXPECT_TRUE(year.contains(Day(2024, 4, 1)));
    EXPECT_TRUE(year.contains(Day(2025, 3, 31)));
    EXPECT_FALSE(year.contains(Day(2025, 4, 1)));
    EXPECT_FALSE(year.contains(Day(2024, 3, 31)));
    // Each month is given as its first day, in the year's own order, so the last is March of the
    // next calendar year.
    const QList<Day> months = year.months();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), Day(2024, 4, 1));
    EXPECT_EQ(months.last(), Day(2025, 3, 1));
    EXPECT_EQ(year.previous().label(), u"2023-24"_s);
    // The second half of a label is the next year's last two digits, zero-padded: 2099 is followed
    // by 00, and 2009 by 10.
    EXPECT_EQ((FinancialYear { 2099, 4 }).label(), u"2099-00"_s);
    EXPECT_EQ((FinancialYear { 2009, 4 }).shortLabel(), u"09-10"_s);
}

TEST(FinancialYear, CalendarYearAndOrdering)
{
    // A year starting in January lies within one calendar year, so both labels are that year
    // alone, with no second half.
    const FinancialYear year { 2024, 1 };
    EXPECT_EQ(year.label(), u"2024"_s);
    EXPECT_EQ(year.shortLabel(), u"2024"_s);
    EXPECT_EQ(year.end(), Day(2024, 12, 31));
    const FinancialYear april { 2024, 4 };
    // Order looks only at the starting year, but equality also at the starting month. These two
    // are therefore unequal though neither is less, and code that sorts or keys by < cannot tell
    // them apart.
    EXPECT_FALSE(year < april);
    EXPECT_FALSE(april < year);
    EXPECT_NE(year, april);
    EXPECT_TRUE(year <= april);
    EXPECT_TRUE(FinancialYear({ 2023, 7 }) < april);
}

#include "ReceiptParser.h"
#include "ReceiptPatterns.h"
#include "Support/DecimalInteger.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptParser {

namespace {

constexpr std::array<QStringView, 12> kMonths
    = { u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug", u"sep", u"oct", u"nov", u"dec" };

// The month number of a name by its first three letters ("sept" is "sep"); absent for other text.
std::optional<qint64> monthNumber(QStringView name)
{
    const QStringView abbreviation = name.first(std::min<qsizetype>(3, name.size()));
    for (qsizetype i = 0; i < qsizetype(kMonths.size()); ++i) {
        if (kMonths[i] == abbreviation)
            return i + 1;
    }
    return std::nullopt;
}

// A real Gregorian day; a two-digit year is read as Day::fullYear says.
void appendIfValid(QList<Day>& days, qint64 year, qint64 month, qint64 day, const Day& today)
{
    year = Day::fullYear(year, today);
    if (month < 1 || month > 12 || day < 1)
        return;
    if (day > Day::daysIn(year, month))
        return;
    days.append(Day(year, month, day));
}

// Day, month name, year: «15th March 2024», «15-mar-24», «5 Mar 24».
void appendDayMonthYear(QList<Day>& days, const QString& text, const Day& today)
{
    static const QRegularExpression pattern = ReceiptPatterns::compile(
        uR"((?<!\d)(\d{1,2})(?:st|nd|rd|th)?[\s\-/.,]*(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*[\s\-/.,']*(\d{4}|\d{2})(?!\d))");
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<qint64> day = decimalInteger(match.capturedView(1));
        const std::optional<qint64> year = decimalInteger(match.capturedView(3));
        const std::optional<qint64> month = monthNumber(match.capturedView(2));
        if (day && year && month)
            appendIfValid(days, *year, *month, *day, today);
    }
}

// Month name, day, four-digit year: «March 5th, 2024», «Sept 5, 2024». The same matches as the
// expression
//     (jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+(\d{4})
// searched left to right, found without its cost: a match can only start at a month name inside a
// run of letters a-z, and the letters run on to the end of that run, so every start in one run
// leads to the same remainder. Testing the remainder once per run, at the first month name in it,
// keeps a long run of letters from being rescanned from each of its positions.
void appendMonthDayYear(QList<Day>& days, const QString& text, const Day& today)
{
    static const QRegularExpression remainder
        = ReceiptPatterns::compile(uR"(\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+(\d{4}))");
    const auto isLetter = [](QChar c) { return c >= u'a' && c <= u'z'; };
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype runStart = i;
        while (i < text.size() && isLetter(text[i]))
            ++i;
        std::optional<qint64> month;
        for (qsizetype p = runStart; p + 3 <= i && !month; ++p)
            month = monthNumber(QStringView(text).sliced(p, 3));
        if (!month)
            continue;
        const QRegularExpressionMatch match
            = remainder.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            continue;
        const std::optional<qint64> day = decimalInteger(match.capturedView(1));
        const std::optional<qint64> year = decimalInteger(match.capturedView(2));
        if (day && year)
            appendIfValid(days, *year, *month, *day, today);
        i = match.capturedEnd(0);
    }
}

} // namespace

QList<QList<qint64>> matches(const QRegularExpression& pattern, QStringView text)
{
    QList<QList<qint64>> result;
    if (!pattern.isValid())
        return result;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QList<qint64> integers;
        for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
            if (match.capturedStart(group) < 0)
                continue;
            if (const std::optional<qint64> value = decimalInteger(match.capturedView(group)))
                integers.append(*value);
        }
        if (integers.size() == 3)
            result.append(integers);
    }
    return result;
}

QList<Day> dates(QStringView text, DateOrder order, const Day& today)
{
    // A zero read in place of the letter o: «0ct», «N0V».
    QString prepared = text.toString().toLower();
    prepared.replace(u"0ct"_s, u"oct"_s);
    prepared.replace(u"n0v"_s, u"nov"_s);

    QList<Day> days;

    static const QRegularExpression yearFirst
        = ReceiptPatterns::compile(uR"((?<!\d)(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?!\d))");
    for (const QList<qint64>& numbers : matches(yearFirst, prepared))
        appendIfValid(days, numbers[0], numbers[1], numbers[2], today);

    static const QRegularExpression yearLast
        = ReceiptPatterns::compile(uR"((?<!\d)(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{2}|\d{4})(?!\d))");
    for (const QList<qint64>& numbers : matches(yearLast, prepared)) {
        const qint64 a = numbers[0];
        const qint64 b = numbers[1];
        const qint64 year = numbers[2];
        switch (order) {
        case DateOrder::mdy:
            appendIfValid(days, year, a, b, today);
            break;
        case DateOrder::dmy:
        case DateOrder::ymd:
            // A second number that cannot be a month makes the first one the month.
            if (b > 12 && a <= 12)
                appendIfValid(days, year, a, b, today);
            else
                appendIfValid(days, year, b, a, today);
            break;
        }
    }

    appendDayMonthYear(days, prepared, today);
    appendMonthDayYear(days, prepared, today);
    return days;
}

std::optional<Day> date(const QStringList& lines, DateOrder order, const Day& today)
{
    const Day latest = today.addingDays(2);
    std::optional<Day> first;
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        // A substring test: «Bill Dt» counts, and so does «Bandwidth».
        const bool dateLine = lower.contains(u"date"_s) || lower.contains(u"dt"_s);
        for (const Day& day : dates(line, order, today)) {
            if (day.y < 2000 || day > latest)
                continue;
            if (dateLine)
                return day;
            if (!first)
                first = day;
        }
    }
    return first;
}

} // namespace ReceiptParser

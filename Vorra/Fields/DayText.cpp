/*
 * Turns text into a calendar date, or into the reason it makes none, and works out what the field
 * shows while keys are being typed. Text is first cut into runs of digits or letters, which dateOf
 * lays on consecutive parts of the date, taking the other parts from a base date. Typing::day,
 * refusal and shown each read the keys afresh, so they keep no result between calls.
 */
#include "DayText.h"

#include "BroughtText.h"

#include "Money/Day.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace DayText {

// Exactly one space must stand between the three parts: showTyping splits the shown date at
// spaces, and Typing::shown picks the pieces by part number.
QString displayFormat()
{
    return u"d MMM yyyy"_s;
}

QString shown(const QDate& date)
{
    return QLocale::c().toString(date, displayFormat());
}

// A change between digits and letters ends a run just as a separator does: «24Nov2026» and
// «24/Nov/2026» both give 24, Nov, 2026. open is true when the text ends in a separator, so «24/»
// is one run with the next part begun.
QStringList runsOf(const QString& text, bool& open)
{
    QStringList runs;
    QString run;
    open = false;
    for (const QChar c : text) {
        const bool joins = !run.isEmpty() && (c.isDigit() == run.back().isDigit()) && c.isLetterOrNumber();
        if (!joins && !run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
        if (c.isLetterOrNumber())
            run.append(c);
    }
    if (!run.isEmpty())
        runs.append(run);
    else
        open = !text.isEmpty();
    return runs;
}

namespace {

// The month a run begins to name (a number, or the start of its English name), 0 for none.
int monthOf(const QString& run)
{
    if (run.front().isDigit()) {
        const int month = run.size() <= 2 ? run.toInt() : 0;
        return month >= 1 && month <= 12 ? month : 0;
    }
    // The first match in calendar order wins: «J» is January, «Ju» June and «Ma» March, until
    // «Jul» or «May» rules those out.
    for (int month = 1; month <= 12; ++month) {
        const QString name = QLocale::c().monthName(month, QLocale::LongFormat);
        if (run.size() <= name.size() && name.startsWith(run, Qt::CaseInsensitive))
            return month;
    }
    return 0;
}

} // namespace

// Callers must tell apart no value (the runs fit no date), an invalid QDate (they fit, but name no
// real day, as «31 Jun») and a valid one. whole is separate: false while the last run is
// unfinished, with the base's value standing in for that part.
std::optional<QDate> dateOf(const QStringList& runs, bool open, int from, const QDate& base, bool& whole)
{
    whole = true;
    if (from + runs.size() + (open ? 1 : 0) > parts)
        return std::nullopt;
    int day = base.day();
    int month = base.month();
    int year = base.year();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString& run = runs.at(i);
        const bool last = i + 1 == runs.size() && !open;
        switch (from + int(i)) {
        case dayPart:
            if (!run.front().isDigit() || run.size() > 2 || run.toInt() > 31)
                return std::nullopt;
            // A lone 0 at the end can still become «05»; «00» and «0/» cannot, so they give no
            // date.
            if (run.toInt() > 0)
                day = run.toInt();
            else if (run.size() == 1 && last)
                whole = false;
            else
                return std::nullopt;
            break;
        case monthPart:
            if (run == u"0"_s && last)
                whole = false;
            else if (!(month = monthOf(run)))
                return std::nullopt;
            break;
        case yearPart:
            if (!run.front().isDigit() || run.size() > 4)
                return std::nullopt;
            if (run.size() == 2)
                year = int(Day::fullYear(run.toInt(), Day::today()));
            else if (run.size() == 4)
                year = run.toInt();
            else
                whole = false;
            break;
        }
    }
    return QDate(year, month, day);
}

QString noDayReason(const std::optional<QDate>& date, bool whole, const QString& text, const QString& example)
{
    // Comes before the validity check because an unfinished year leaves the base's year in the
    // date: «31 Jun 202» is asked for in full, not called a day that doesn't exist.
    if (date && !whole)
        return u"Not a whole date: type it in full, such as "_s + example + u'.';
    if (date && !date->isValid())
        return u"There is no such day: "_s + text.trimmed() + u'.';
    return u"Not a date: type one such as "_s + example + u'.';
}

std::optional<QDate> wholeDay(const QString& text, const QDate& base, const QString& example, QString* reason)
{
    bool open = false;
    bool whole = true;
    const QStringList runs = runsOf(text, open);
    // Fewer than three parts will do: over 15 Jun 2025, «27» is 27 Jun 2025. A trailing separator
    // is refused here, though dateOf itself would accept «27/».
    const std::optional<QDate> date = runs.isEmpty() || open ? std::nullopt : dateOf(runs, open, dayPart, base, whole);
    if (date && date->isValid() && whole)
        return date;
    if (reason)
        *reason = noDayReason(date, whole, text, example);
    return std::nullopt;
}

std::optional<Typing::Reading> Typing::read() const
{
    Reading reading;
    const QStringList runs = runsOf(keys, reading.open);
    // Read from the part the typing began in; what fits no date there (a whole date begun in the
    // year, a day begun in the month) is read from the day on.
    reading.from = from;
    std::optional<QDate> date = dateOf(runs, reading.open, reading.from, over, reading.whole);
    // Begun in the month, «5» stays there as May, while «27» names no month and becomes the day.
    // dateOf sets whole anew, so the failed attempt leaves no trace in it.
    if (!date && reading.from != dayPart)
        date = dateOf(runs, reading.open, reading.from = dayPart, over, reading.whole);
    if (!date)
        return std::nullopt;
    reading.reached = reading.from + int(runs.size());
    reading.date = *date;
    return reading;
}

std::optional<QDate> Typing::day() const
{
    if (whole)
        return wholeDay(BroughtText::reading(keys, BroughtText::Kind::value), over, QString(), nullptr);
    const std::optional<Reading> reading = read();
    if (!reading || !reading->date.isValid() || !reading->whole)
        return std::nullopt;
    return reading->date;
}

// A reason can exist before shown() marks the keys refused: «31 Jun» begun in the day has one at
// once, but is marked only when a whole year follows.
QString Typing::refusal(const QString& example) const
{
    if (isEmpty() || day())
        return {};
    if (whole) {
        QString reason;
        wholeDay(BroughtText::reading(keys, BroughtText::Kind::value), over, example, &reason);
        return reason;
    }
    const std::optional<Reading> reading = read();
    return noDayReason(
        reading ? std::optional<QDate>(reading->date) : std::nullopt, !reading || reading->whole, keys, example);
}

Typing::Shown Typing::shown(const QStringList& parts) const
{
    Shown shown;
    if (whole) {
        // Set whole: as it stands.
        shown.text = keys;
        shown.caret = int(keys.size());
        shown.refused = !day();
        return shown;
    }
    const std::optional<Reading> reading = read();
    if (!reading) {
        // Keys that no more keys make a date of («32», «3x», «24 Nov 2026 5»): after the parts
        // before the one they began in (none when they stand for more parts than are left, as a
        // whole date begun in the month does).
        bool open = false;
        const qsizetype runs = runsOf(keys, open).size();
        // Over 15 Jun 2025, «32» begun in the month shows as «15 32».
        const int first = from + runs + (open ? 1 : 0) > DayText::parts ? int(dayPart) : from;
        for (int part = dayPart; part < first; ++part)
            shown.text += parts.value(part) + u' ';
        shown.text += keys;
        shown.caret = int(shown.text.size());
        shown.at = from;
        shown.refused = true;
        return shown;
    }
    for (int part = dayPart; part < reading->from; ++part)
        shown.text += parts.value(part) + u' ';
    shown.text += keys;
    shown.caret = int(shown.text.size());
    // A separator already typed replaces the space: over 15 Jun 2025, «27» and «27/» show as «27
    // Jun 2025» and «27/Jun 2025».
    for (int part = reading->reached; part < DayText::parts; ++part)
        shown.text += (part == reading->reached && reading->open ? QString() : u" "_s) + parts.value(part);
    // endTyping selects this part afterwards: «27» stays on the day, «27/» has moved to the month.
    shown.at
        = std::min<int>(yearPart, reading->open ? reading->reached : std::max(reading->from, reading->reached - 1));
    // A whole date that is no real day («29 Feb 2027», «31/6/2026»): no more keys make one of it.
    shown.refused = reading->reached >= DayText::parts && reading->whole && !reading->open && !reading->date.isValid();
    return shown;
}

} // namespace DayText

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// How a date field reads text into a day: the keys typed into it, read from the part they were
// begun in, or a text brought in whole (dropped, pasted, set by a screen reader), read from the day
// on. Digits and letters make the parts ("24 Nov 2026", "24/11/26", "24nov2026"); any other
// character stands between two parts. The parts not given are the field's day's; a month is a
// number or the start of its English name; a year of two digits is the one Day::fullYear reads near
// today.
namespace DayText {

enum Part { dayPart, monthPart, yearPart, parts };

// How the field writes a day: "15 Jun 2025", English month names.
QString displayFormat();
QString shown(const QDate& date);

// The runs of digits and of letters in the text; `open` tells whether it ends after a separator,
// where the next part begins.
QStringList runsOf(const QString& text, bool& open);

// The date the runs make when the first stands for `from`, the parts not given taken from `base`:
// none when a run fits no part, or when they end on a separator after the year (nothing follows a
// whole date); an invalid date for a day the month does not have (31 Jun). `whole` is false while a
// part is still being typed: a day or month of «0» as the last key (on the way to «05»), a year of
// one or three digits.
std::optional<QDate> dateOf(const QStringList& runs, bool open, int from, const QDate& base, bool& whole);

// Why a text that reads as `date` (none when it fits no date; `whole` false for a part not whole)
// makes no real day, in the person's words; `example` is a day written as the field shows one.
QString noDayReason(const std::optional<QDate>& date, bool whole, const QString& text, const QString& example);

// Keys typed into a date field, read together: begun in the part `from` of the day the field showed
// then (`over`); or, `whole`, a text a screen reader set, and keys typed after it, read as a text
// brought in whole.
struct Typing {
    QString keys;
    int from = dayPart;
    QDate over;
    bool whole = false;

    bool isEmpty() const { return keys.isEmpty() && !whole; }
    // The real day the keys make; none while they make none, also while a part is still being
    // typed (a year of three digits).
    std::optional<QDate> day() const;
    // Why the keys make no day, in the person's words (`example`: a day as the field shows one);
    // empty while they make one.
    QString refusal(const QString& example) const;

    // What the field shows for the keys: the parts before the one they are read from, the keys as
    // typed, then the parts they have not reached (`parts`: the day, month and year the field
    // showed), never a day made up on the way («20» of «2026» read as 2020); where the caret
    // stands; the part the keys have reached; and whether they are refused as they stand, no more
    // keys making a real day of them («32», «29 Feb 2027», «24 Nov 2026 5»).
    struct Shown {
        QString text;
        int caret = 0;
        int at = dayPart;
        bool refused = false;
    };
    Shown shown(const QStringList& parts) const;

private:
    // How the keys read: the part they are read from, how many parts they reach, whether they end on
    // a separator (the next part begun), and the date they make with the parts not typed (an
    // invalid date for a day the month does not have); none when they can begin no date.
    struct Reading {
        int from = dayPart;
        int reached = 0;
        bool open = false;
        QDate date;
        bool whole = true; // false for a part still being typed
    };
    std::optional<Reading> read() const;
};

// The real day a text brought in whole makes over `base`, read from the day on; the text is as a
// box of one value reads one brought in (BroughtText::reading). None when it makes none, and then
// `reason` says why.
std::optional<QDate> wholeDay(const QString& text, const QDate& base, const QString& example, QString* reason);

} // namespace DayText

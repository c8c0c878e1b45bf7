#pragma once

#include "Models/NumberSeries.h"
#include "Money/Day.h"

#include <QString>

// Document numbers from a series pattern. The pattern's tokens "{FY}", "{YYYY}", "{YY}", "{MM}" and a
// counter ("{" + one or more "#" + "}") are matched exactly; other text is copied as it is, and the
// number is kept as the books keep it (TextRules): a line, its blanks kept, nothing unseen.
namespace Numbering {

// The key of NumberSeries::next for the day: the financial year with "{FY}", else the month with a
// year token and "{MM}", else the year with a year token, else "all".
QString periodKey(const QString& pattern, const Day& date, qint64 fyStart);
// The number for a counter on a day.
QString format(const QString& pattern, qint64 counter, const Day& date, qint64 fyStart);
// The number the series would give next on the day, from its stored counter alone.
QString preview(const NumberSeries& series, const Day& date, qint64 fyStart);

} // namespace Numbering

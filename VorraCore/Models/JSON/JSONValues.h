#pragma once

#include "Money/Day.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <string_view>

class JSONWriter;

// The text forms of the library file's values that are not plain JSON: UUIDs, days and instants.
namespace JSONValues {

// 36 characters, hexadecimal letters in upper case.
void writeUUID(JSONWriter& writer, const QUuid& id);
// The canonical 8-4-4-4-12 form, letters in either case; nothing else.
std::optional<QUuid> readUUID(std::string_view text);

// The day's text form (the year without leading zeros, two-digit month and day).
void writeDay(JSONWriter& writer, const Day& day);
// What Day::fromIso accepts.
std::optional<Day> readDay(std::string_view text);

// UTC with whole seconds and "Z", such as 2025-04-01T09:30:00Z; the fraction of a second is
// dropped. Moments outside the years 1 to 9999 are written as the nearest end of that range, and a
// moment that is no valid time as the start of 1970.
void writeInstant(JSONWriter& writer, const QDateTime& instant);
// An ISO-8601 date-time: yyyy-MM-dd, "T", HH:mm:ss, an optional fraction of a second (kept to the
// millisecond), then "Z" or an offset ±HH:mm, ±HHmm or ±HH. "t" and "z" may be lower case.
std::optional<QDateTime> readInstant(std::string_view text);

} // namespace JSONValues

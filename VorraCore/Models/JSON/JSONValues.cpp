/*
 * Turns UUIDs, days and instants into the text of a JSON string and back. Each writer fills a
 * fixed array in place and hands it to JSONWriter::plainString, which escapes nothing, so only
 * digits, letters, dashes and colons may reach it. The readers take the bytes between the quotes
 * and answer nullopt for text they refuse, which readFastValue turns into fastPathFailed. Instants
 * pass through a count of days from 1970, for which daysFromCivil and civilFromDays are each
 * other's inverse. Nothing is kept between calls but constant tables and limits.
 */
#include "JSONValues.h"

#include "JSONWriter.h"

#include "Support/HexDigit.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr qint64 kMillisecondsPerDay = 86'400'000;

// The value of each byte as a hexadecimal digit, -1 for every other byte: the one reading, looked up
// rather than worked out, as a library's thousands of identifiers are read.
constexpr std::array<qint8, 256> kHexValues = [] {
    std::array<qint8, 256> table {};
    for (size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = qint8(hexDigitValue(char(byte)));
    return table;
}();

// Where the 32 hexadecimal digits of a UUID's text stand.
constexpr std::array<quint8, 32> kUUIDDigits = { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22,
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35 };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number written by `count` ASCII digits from `at`; -1 when one of them is no digit.
qint64 digits(std::string_view text, size_t at, size_t count)
{
    // A field running past the end counts as unreadable, so callers can ask for fixed positions
    // before knowing the text's length.
    if (at + count > text.size())
        return -1;
    qint64 value = 0;
    for (size_t index = at; index < at + count; ++index) {
        if (!isDigit(text[index]))
            return -1;
        value = value * 10 + (text[index] - '0');
    }
    return value;
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Years are counted from March, so that a leap day falls at the end of its year: January and
    // February belong to the year before. 1970-01-01 becomes year 1969, era 4, day 135080 of that
    // era, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Division truncates toward zero; the shift by 399 makes it round down for negative years,
    // keeping yearOfEra within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Day civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const qint64 d = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which the return
    // value moves into the next calendar year.
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    return { yearOfEra + era * 400 + (m <= 2), m, d };
}

qint64 floorDiv(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// Fills exactly `width` places from the right, padding with zeros, and returns the place after
// them. The value must not be negative and must fit, as higher digits are dropped.
char* writeDigits(char* out, qint64 value, int width)
{
    for (int index = width - 1; index >= 0; --index) {
        out[index] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

const qint64 kEarliestInstant = daysFromCivil(1, 1, 1) * kMillisecondsPerDay;
// The last whole second of the year 9999, since writeInstant drops fractions anyway.
const qint64 kLatestInstant = (daysFromCivil(9999, 12, 31) + 1) * kMillisecondsPerDay - 1000;

} // namespace

namespace JSONValues {

void writeUUID(JSONWriter& writer, const QUuid& id)
{
    const std::array<quint8, 16> bytes = { quint8(id.data1 >> 24), quint8(id.data1 >> 16), quint8(id.data1 >> 8),
        quint8(id.data1), quint8(id.data2 >> 8), quint8(id.data2), quint8(id.data3 >> 8), quint8(id.data3), id.data4[0],
        id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7] };
    std::array<char, 36> text;
    text[8] = text[13] = text[18] = text[23] = '-';
    for (size_t index = 0; index < 16; ++index) {
        // Byte 4, for instance, takes digits 8 and 9, which stand at 9 and 10, just past the first
        // dash.
        text[kUUIDDigits[2 * index]] = kUpperHex[bytes[index] >> 4];
        text[kUUIDDigits[2 * index + 1]] = kUpperHex[bytes[index] & 0xF];
    }
    writer.plainString(std::string_view(text.data(), text.size()));
}

std::optional<QUuid> readUUID(std::string_view text)
{
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<quint8, 16> bytes;
    // Gathers the sign bit of every lookup: a single -1 makes it negative for good, while valid
    // digits, 0 to 15, never do. One test after the loop then serves for all 32 digits.
    int invalid = 0;
    for (size_t index = 0; index < 16; ++index) {
        // The cast to quint8 keeps bytes from 0x80 up from becoming negative indexes where char is
        // signed.
        const int high = kHexValues[quint8(text[kUUIDDigits[2 * index]])];
        const int low = kHexValues[quint8(text[kUUIDDigits[2 * index + 1]])];
        invalid |= high | low;
        bytes[index] = quint8((high & 0xF) << 4 | (low & 0xF));
    }
    if (invalid < 0)
        return std::nullopt;
    const uint data1 = uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3];
    const ushort data2 = ushort(bytes[4] << 8 | bytes[5]);
    const ushort data3 = ushort(bytes[6] << 8 | bytes[7]);
    return QUuid(
        data1, data2, data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

void writeDay(JSONWriter& writer, const Day& day)
{
    // writeDigits cannot show a negative number, and the array below has room for a four-digit
    // year at most, so other days take their text from Day::iso.
    if (day.y < 0 || day.y > 9999 || day.m < 1 || day.m > 12 || day.d < 1 || day.d > 31) {
        writer.string(day.iso());
        return;
    }
    std::array<char, 10> text;
    char* out = text.data();
    const int yearWidth = day.y >= 1000 ? 4 : day.y >= 100 ? 3 : day.y >= 10 ? 2 : 1;
    out = writeDigits(out, day.y, yearWidth);
    *out++ = '-';
    out = writeDigits(out, day.m, 2);
    *out++ = '-';
    out = writeDigits(out, day.d, 2);
    writer.plainString(std::string_view(text.data(), size_t(out - text.data())));
}

std::optional<Day> readDay(std::string_view text)
{
    // The form the writer uses is read here directly, with the checks of Day::fromIso; every
    // other text goes to Day::fromIso itself.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const qint64 y = digits(text, 0, 4);
        const qint64 m = digits(text, 5, 2);
        const qint64 d = digits(text, 8, 2);
        // A part that is not all digits falls through to Day::fromIso; digits that name no real
        // day are refused at once. The month is tested before daysIn is asked about it.
        if (y >= 0 && m >= 0 && d >= 0) {
            if (m < 1 || m > 12 || d < 1 || d > Day::daysIn(y, m))
                return std::nullopt;
            return Day(y, m, d);
        }
    }
    return Day::fromIso(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void writeInstant(JSONWriter& writer, const QDateTime& instant)
{
    // The clamp also guarantees that the year fits the four digits written below.
    const qint64 milliseconds
        = instant.isValid() ? std::clamp(instant.toMSecsSinceEpoch(), kEarliestInstant, kLatestInstant) : 0;
    // Rounding down keeps the time of day positive before 1970: -1 ms is day -1 and second 86399,
    // written as 1969-12-31T23:59:59Z.
    const qint64 days = floorDiv(milliseconds, kMillisecondsPerDay);
    const qint64 secondOfDay = (milliseconds - days * kMillisecondsPerDay) / 1000;
    const Day day = civilFromDays(days);
    std::array<char, 20> text;
    char* out = text.data();
    out = writeDigits(out, day.y, 4);
    *out++ = '-';
    out = writeDigits(out, day.m, 2);
    *out++ = '-';
    out = writeDigits(out, day.d, 2);
    *out++ = 'T';
    out = writeDigits(out, secondOfDay / 3600, 2);
    *out++ = ':';
    out = writeDigits(out, secondOfDay / 60 % 60, 2);
    *out++ = ':';
    out = writeDigits(out, secondOfDay % 60, 2);
    *out++ = 'Z';
    writer.plainString(std::string_view(text.data(), text.size()));
}

std::optional<QDateTime> readInstant(std::string_view text)
{
    const qint64 y = digits(text, 0, 4);
    const qint64 mo = digits(text, 5, 2);
    const qint64 d = digits(text, 8, 2);
    const qint64 h = digits(text, 11, 2);
    const qint64 mi = digits(text, 14, 2);
    const qint64 s = digits(text, 17, 2);
    // A text shorter than 19 characters leaves s at -1 and is refused here, so the separators can
    // be indexed afterwards without a length check.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > Day::daysIn(y, mo) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0
        || s > 59)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':')
        return std::nullopt;

    size_t at = 19;
    qint64 milliseconds = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t first = at;
        while (at < text.size() && isDigit(text[at])) {
            // Digits after the third are passed over, not rounded: .1239 gives 123. Shorter
            // fractions are scaled up below, .5 to 500.
            if (at - first < 3)
                milliseconds = milliseconds * 10 + (text[at] - '0');
            ++at;
        }
        if (at == first)
            return std::nullopt;
        for (size_t count = at - first; count < 3; ++count)
            milliseconds *= 10;
    }

    qint64 offsetMinutes = 0;
    if (at >= text.size())
        return std::nullopt;
    if (text[at] == 'Z' || text[at] == 'z') {
        ++at;
    } else if (text[at] == '+' || text[at] == '-') {
        const qint64 sign = text[at] == '-' ? -1 : 1;
        const qint64 offsetHours = digits(text, at + 1, 2);
        // This may step past the end of a cut-off offset such as "+0", but offsetHours is then -1
        // and the text is refused below.
        at += 3;
        qint64 minutes = 0;
        if (at < text.size()) {
            const size_t minutesAt = text[at] == ':' ? at + 1 : at;
            minutes = digits(text, minutesAt, 2);
            at = minutesAt + 2;
        }
        if (offsetHours < 0 || offsetHours > 23 || minutes < 0 || minutes > 59)
            return std::nullopt;
        // The sign covers the minutes too: -05:30 is -330.
        offsetMinutes = sign * (offsetHours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;

    // Local time less its offset is UTC. The minutes may go below zero and carry into the day
    // before: 00:30+02:00 gives -90, which is 22:30 the previous day.
    const qint64 total = daysFromCivil(y, mo, d) * kMillisecondsPerDay + ((h * 60 + mi - offsetMinutes) * 60 + s) * 1000
        + milliseconds;
    return QDateTime::fromMSecsSinceEpoch(total, Qt::UTC);
}

} // namespace JSONValues

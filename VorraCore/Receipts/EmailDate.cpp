#include "EmailReceipt.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// The index of a name, written short (its first three letters) or in full, in any case; -1 when
// it is neither.
qsizetype nameIndex(QStringView name, const QStringList& fullNames)
{
    const QString lower = name.toString().toLower();
    for (qsizetype i = 0; i < fullNames.size(); ++i) {
        if (lower == fullNames[i] || lower == fullNames[i].left(3))
            return i;
    }
    return -1;
}

// Seconds east of UTC for the zone of a Date header: "+0530" or "-0800", or a name of UTC.
std::optional<int> zoneOffset(QStringView zone)
{
    for (const QStringView utc : { u"GMT", u"UT", u"UTC", u"Z" }) {
        if (zone.compare(utc, Qt::CaseInsensitive) == 0)
            return 0;
    }
    if (zone.size() != 5)
        return std::nullopt;
    const int hours = zone.sliced(1, 2).toInt();
    const int minutes = zone.sliced(3, 2).toInt();
    if (hours > 18 || minutes > 59)
        return std::nullopt;
    const int offset = (hours * 60 + minutes) * 60;
    return zone.front() == u'-' ? -offset : offset;
}

} // namespace

std::optional<Day> EmailReceipt::parseRFCDate(const QString& text)
{
    // The three forms read, in English whatever the machine's language: "Tue, 5 Mar 2024 10:00:00
    // +0000", the same without the weekday, and the same without the seconds (weekday required).
    // Month and weekday names are read in either case, short or in full; a trailing comment in
    // brackets is dropped first.
    static const QRegularExpression form(uR"(^(?:([a-z]+)[ \t]*,[ \t]*)?)"
                                         uR"(([0-9]{1,2})[ \t]+([a-z]{3,9})[ \t]+([0-9]{4})[ \t]+)"
                                         uR"(([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?[ \t]+)"
                                         uR"(([+-][0-9]{4}|gmt|ut|utc|z)$)"_s,
        QRegularExpression::CaseInsensitiveOption);

    const qsizetype comment = text.indexOf(u" ("_s);
    const QString dateText = comment < 0 ? text : text.left(comment);
    const QRegularExpressionMatch match = form.match(dateText);
    if (!match.hasMatch())
        return std::nullopt;
    static const QStringList weekdays
        = { u"monday"_s, u"tuesday"_s, u"wednesday"_s, u"thursday"_s, u"friday"_s, u"saturday"_s, u"sunday"_s };
    static const QStringList months = { u"january"_s, u"february"_s, u"march"_s, u"april"_s, u"may"_s, u"june"_s,
        u"july"_s, u"august"_s, u"september"_s, u"october"_s, u"november"_s, u"december"_s };
    // The weekday, when written, must be one; it is not checked against the date.
    const bool hasWeekday = match.hasCaptured(1);
    const bool hasSeconds = match.hasCaptured(7);
    if ((hasWeekday && nameIndex(match.capturedView(1), weekdays) < 0) || (!hasWeekday && !hasSeconds))
        return std::nullopt;
    const qsizetype month = nameIndex(match.capturedView(3), months);
    if (month < 0)
        return std::nullopt;

    const QDate date(match.capturedView(4).toInt(), int(month) + 1, match.capturedView(2).toInt());
    const QTime time(
        match.capturedView(5).toInt(), match.capturedView(6).toInt(), hasSeconds ? match.capturedView(7).toInt() : 0);
    const std::optional<int> offset = zoneOffset(match.capturedView(8));
    if (!date.isValid() || !time.isValid() || !offset)
        return std::nullopt;
    return Day::fromDateTime(QDateTime(date, time, QTimeZone(*offset)));
}

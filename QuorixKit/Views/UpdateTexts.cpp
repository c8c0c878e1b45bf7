/*
 * Turns an updater phase, a time or a palette into the words and colours to show. The functions
 * keep no state and take the current time as an argument, so the same input gives the same text.
 * `status` uses `relativeTime` when idle, and both colours depend on the palette.
 */
#include "UpdateTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace UpdateTexts {

namespace {

QString count(qint64 value, const QString& unit)
{
    return QString::number(value) + u' ' + unit + (value == 1 ? QString() : u"s"_s) + u" ago"_s;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

// Each limit is tested from the shortest up and the divisions round down: 119 seconds give "1
// minute ago", 47 hours "yesterday", 29 days "4 weeks ago". Months count 30 days and years 365, so
// 364 days give "12 months ago". A `then` later than `now` gives a negative count and reads "now".
QString relativeTime(const QDateTime& then, const QDateTime& now)
{
    const qint64 seconds = then.secsTo(now);
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (seconds < 1)
        return u"now"_s;
    if (seconds < minute)
        return count(seconds, u"second"_s);
    if (seconds < hour)
        return count(seconds / minute, u"minute"_s);
    if (seconds < day)
        return count(seconds / hour, u"hour"_s);
    if (seconds < 2 * day)
        return u"yesterday"_s;
    if (seconds < 7 * day)
        return count(seconds / day, u"day"_s);
    if (seconds < 14 * day)
        return u"last week"_s;
    if (seconds < 30 * day)
        return count(seconds / (7 * day), u"week"_s);
    if (seconds < 60 * day)
        return u"last month"_s;
    if (seconds < 365 * day)
        return count(seconds / (30 * day), u"month"_s);
    if (seconds < 2 * 365 * day)
        return u"last year"_s;
    return count(seconds / (365 * day), u"year"_s);
}

QString noFeed(const QString& appName)
{
    return u"This build of "_s + appName + u" doesn’t check for updates."_s;
}

QString status(const UpdaterPhase& phase, const std::optional<QDateTime>& lastChecked, const QDateTime& now)
{
    using Kind = UpdaterPhase::Kind;
    const QString version = phase.feed ? phase.feed->version : QString();
    switch (phase.kind) {
    case Kind::idle:
        return lastChecked ? u"Last checked "_s + relativeTime(*lastChecked, now) + u'.' : QString();
    case Kind::checking:
        return u"Checking…"_s;
    case Kind::upToDate:
        return u"You’re up to date."_s;
    case Kind::available:
        return u"Version "_s + version + u" is available."_s;
    case Kind::downloading:
        // The cast cuts off the fraction: 0.999 shows 99%, and 100% appears only at a progress of
        // 1.
        return u"Downloading "_s + version + u"… "_s + QString::number(qint64(phase.progress * 100)) + u'%';
    case Kind::ready:
        return u"Version "_s + version + u" installs when you quit."_s;
    case Kind::failed:
        return phase.message;
    }
    return {};
}

QColor secondaryText(const QPalette& palette)
{
    // Transparency rather than a fixed grey, so the text keeps the palette's own hue on its
    // background.
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(isDark(palette) ? 0.55 : 0.5);
    return colour;
}

QColor warningText(const QPalette& palette)
{
    return isDark(palette) ? QColor(0xff, 0x9f, 0x0a) : QColor(0xc9, 0x6a, 0x00);
}

} // namespace UpdateTexts

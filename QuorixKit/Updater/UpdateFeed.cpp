/*
 * Turns the body of a feed response into an `UpdateFeed`, all or nothing. `decode` parses the
 * JSON, then has the helpers take out each value with a strict type check, and the first one that
 * is missing though required, or of the wrong type, ends the decoding with none. Keys that are not
 * asked for are ignored. Texts are passed on as they stand, so an empty version or a malformed URL
 * is for the caller to catch.
 */
#include "UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::Literals::StringLiterals;

namespace {

// A required text; null counts as missing.
std::optional<QString> requiredText(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// An optional text: absent and null give none, any other non-text breaks the feed.
bool optionalText(const QJsonObject& object, QLatin1StringView key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// A whole number within the signed 64-bit range; 12.5, "12" and 1e30 are not.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 low = value.toInteger(0);
    // `toInteger` gives its default when the number isn't whole or doesn't fit, so asking with two
    // defaults tells a failure from a real 0 or 1: 12.5 gives 0 and then 1, while 12 gives 12 both
    // times.
    if (low != value.toInteger(1))
        return std::nullopt;
    return low;
}

// Only presence and type are checked: a negative length passes, so its range must be checked
// before use.
std::optional<UpdateFeed::Download> decodeDownload(const QJsonObject& object)
{
    const std::optional<QString> url = requiredText(object, "url"_L1);
    const std::optional<QString> signature = requiredText(object, "edSignature"_L1);
    const std::optional<qint64> length = integer(object.value("length"_L1));
    if (!url || !signature || !length)
        return std::nullopt;
    return UpdateFeed::Download { *url, *length, *signature };
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::decode(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    UpdateFeed feed;
    const std::optional<QString> version = requiredText(object, "version"_L1);
    const std::optional<QString> url = requiredText(object, "url"_L1);
    if (!version || !url)
        return std::nullopt;
    feed.version = *version;
    feed.url = *url;
    if (!optionalText(object, "notes"_L1, feed.notes)
        || !optionalText(object, "minimumSystemVersion"_L1, feed.minimumSystemVersion))
        return std::nullopt;

    const QJsonValue download = object.value("download"_L1);
    if (download.isObject()) {
        // A download with a bad part rejects the whole feed; it does not pass as a feed without a
        // download.
        feed.download = decodeDownload(download.toObject());
        if (!feed.download)
            return std::nullopt;
    } else if (!download.isUndefined() && !download.isNull()) {
        return std::nullopt;
    }
    return feed;
}

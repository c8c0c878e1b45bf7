#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The update feed: the one JSON document the update server publishes about the newest version.
struct UpdateFeed {
    // The signed archive of the new version.
    struct Download {
        QString url;
        qint64 length = 0; // bytes
        QString edSignature; // Base64 of the Ed25519 signature of the whole archive

        bool operator==(const Download&) const = default;
    };

    QString version;
    QString url; // a web page about this version
    std::optional<QString> notes;
    std::optional<QString> minimumSystemVersion;
    std::optional<Download> download;

    bool operator==(const UpdateFeed&) const = default;

    // The feed in a response body, or none when the body is not a feed.
    static std::optional<UpdateFeed> decode(const QByteArray& body);
};

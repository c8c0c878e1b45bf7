#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <optional>

// A file known by its content: the BLAKE2b digest of its bytes (32 bytes), with the size and the
// modification time it had when it was read, which tell without reading it again whether it may
// have changed since.
struct FileDigest {
    static constexpr qsizetype kLength = 32;

    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    QByteArray digest;

    // Of the regular file at `path` (a link followed), read whole; absent for anything else (a
    // pipe would be waited on without end), or when it cannot be read to its end.
    static std::optional<FileDigest> of(const QString& path);
    // The size and modification time of the regular file at `path` (a link followed), or those
    // given, with no digest: the file unread.
    static std::optional<FileDigest> unread(const QString& path);
    static FileDigest unread(qint64 size, const timespec& modified);

    // Whether the file at `path` still has the size and modification time this digest was read
    // with: one that has is taken to hold the same bytes, unread.
    bool standsFor(const QString& path) const;

    bool operator==(const FileDigest&) const = default;
};

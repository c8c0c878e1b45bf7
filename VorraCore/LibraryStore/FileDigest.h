#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <optional>

// A file known by its content: the BLAKE2b digest of its bytes (32 bytes), with the size and the
// inode change time it had when it was read, which tell without reading it again whether it may
// have changed since. The change time, not the modification time: a program can set a file's
// modification time back after writing into it (touch, utime, a copy that keeps times), but
// nothing sets the change time back, and writing, truncating, renaming or replacing a file all move
// it.
struct FileDigest {
    static constexpr qsizetype kLength = 32;

    qint64 size = 0;
    qint64 changedNs = 0; // the inode change time, in nanoseconds since the epoch
    QByteArray digest;

    // Of the regular file at `path` (a link followed), read whole; absent for anything else (a
    // pipe would be waited on without end), or when it cannot be read to its end.
    static std::optional<FileDigest> of(const QString& path);
    // The size and change time of the regular file at `path` (a link followed), or those given,
    // with no digest: the file unread.
    static std::optional<FileDigest> unread(const QString& path);
    static FileDigest unread(qint64 size, const timespec& changed);

    // Whether the file at `path` still has the size and change time this digest was read with: one
    // that has is taken to hold the same bytes, unread.
    bool standsFor(const QString& path) const;

    bool operator==(const FileDigest&) const = default;
};

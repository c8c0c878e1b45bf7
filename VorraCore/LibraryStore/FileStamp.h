#pragma once

#include <QString>

#include <optional>

// What tells one version of a file from another without reading it: the device and inode it lies
// on and its size and modification time. A file replaced by a rename (a sync tool, a restore from
// a backup, another program's save) gets a new stamp.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    // The stamp of the regular file at `path` (links followed); absent when there is none, or
    // something other than a file has the name.
    static std::optional<FileStamp> of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

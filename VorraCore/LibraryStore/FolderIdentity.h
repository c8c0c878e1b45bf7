#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Which folder lies at a path (links followed): the device and inode it lies on. A folder moved
// away or removed, and another made in its place, is another folder at the same path; the folder
// reached through a link, or renamed, is the same folder.
struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    // Of the folder at `path`; absent when there is none, or something other than a folder has the
    // name.
    static std::optional<FolderIdentity> of(const QString& path);
    // Of the folder an open descriptor holds, wherever it lies now.
    static std::optional<FolderIdentity> ofOpen(int descriptor);

    bool operator==(const FolderIdentity&) const = default;
};

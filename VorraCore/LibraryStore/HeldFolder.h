#pragma once

#include "FolderIdentity.h"

#include <QString>

#include <memory>
#include <optional>

// A folder held open for its identity and its place: it is the same folder however it is reached
// (a link) and wherever it is renamed or moved on its disk, and is found where it lies now. Copies
// share the one descriptor, which the last of them closes; safe to use from any thread.
class HeldFolder {
public:
    // Holds nothing.
    HeldFolder() = default;
    // The folder at the path, links followed; holds nothing when no folder is there.
    static HeldFolder at(const QString& path);

    bool isHeld() const { return m_open != nullptr; }
    // The descriptor of the folder, opened for its identity and as a base of names only; -1 when
    // nothing is held.
    int descriptor() const;
    std::optional<FolderIdentity> identity() const;
    // Whether the folder at the path, links followed, is the one held.
    bool isAt(const QString& path) const;
    // Where the folder lies now, as the system names the path of the open folder; absent once it
    // was removed, or when nothing is held.
    std::optional<QString> whereNow() const;

private:
    struct Open;
    std::shared_ptr<const Open> m_open;
};

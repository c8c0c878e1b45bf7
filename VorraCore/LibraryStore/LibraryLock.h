#pragma once

#include "FolderIdentity.h"
#include "HeldFolder.h"

#include <QString>

#include <optional>

// One program at a time keeps the books of a library folder: it holds an exclusive lock on the file
// ".vorra.lock" in the folder, reached with every link followed, so that every path to one folder
// meets the same lock. The system lets go of the lock when the program ends, however it ends, so a
// lock left by a program that died is free for the next one. The lock file names its holder.
//
// The lock keeps the folder it was taken in open, and knows it by its identity rather than by the
// path it was taken through: the folder reached through a link, or renamed while the lock is held,
// is still the one held, never a folder of another program's, and is found where it lies now.
class LibraryLock {
public:
    // The program that holds a folder, as its lock file names it.
    struct Holder {
        qint64 pid = 0; // 0 when the holder has not named itself yet
        QString host;
        QString address; // where it takes files handed over by a later launch; may be empty
        bool leaving = false; // on its way out: it takes no more files, and lets go of the books soon

        bool operator==(const Holder&) const = default;
    };

    static constexpr const char* fileName = ".vorra.lock";

    LibraryLock() = default;
    ~LibraryLock();
    LibraryLock(LibraryLock&& other) noexcept;
    LibraryLock& operator=(LibraryLock&& other) noexcept;
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Tries to take the lock of the folder and names this program in it, with `address`. The result
    // holds it, or names the program that does, or neither: the folder does not exist yet or cannot
    // hold a lock (read-only, or a file system without locks), and there is nothing to keep.
    static LibraryLock take(const QString& folder, const QString& address = {});
    // The program that holds the folder now, if any; the lock is not kept.
    static std::optional<Holder> holderOf(const QString& folder);

    bool isHeld() const { return m_descriptor >= 0; }
    // Held, and the folder's lock file is still the one locked: it was not removed or replaced
    // (another program may have taken a new one).
    bool isStillHeld() const;
    // Whether this lock is held over the folder at that path, however the path reaches it (a link,
    // the new name of the folder renamed).
    bool holds(const QString& folder) const;
    // The folder held; absent when nothing is held.
    std::optional<FolderIdentity> folder() const;
    // Where the folder held lies now, found through the descriptor the lock keeps of it, whatever it
    // was renamed or moved to on its disk; absent once it was removed, or when nothing is held.
    std::optional<QString> whereNow() const;
    const std::optional<Holder>& holder() const { return m_holder; }
    // Names this program in the lock as on its way out (it takes no files then), or no longer so.
    void setLeaving(bool leaving);

    // The host name written into lock files; a holder on another host is named with it.
    static QString thisHost();

private:
    void release();

    int m_descriptor = -1; // the lock file's
    HeldFolder m_folder;
    // The lock file locked.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::optional<Holder> m_holder;
    QString m_address;
    bool m_leaving = false;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a write does where its target is a link. The books' files follow it and replace the file it
// leads to (a person may keep the books elsewhere and link them in); a file the program keeps only
// for itself replaces the link with a file of its own, so that a link put in its place, whatever it
// leads to, is never written through.
enum class AtLink { follow, replace };

// Writes bytes to a file atomically: the target is either the complete new file or what was
// there before. Throws FileError with the platform's description on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a file made of parts, written one after another.
void writeFileAtomically(const QString& path, const QList<QByteArray>& parts, AtLink atLink = AtLink::follow);
// The same for a copy of the file at `source`, read a piece at a time.
void copyFileAtomically(const QString& source, const QString& path);

// A file written atomically piece by piece: the bytes go to a new hidden file beside the target
// (".<name>.saving-" and six letters or digits), which commit() makes durable and then puts in the
// target's place. A target that is a link is followed: the file it leads to is replaced and the link
// stays; a link that leads nowhere is refused (with AtLink::replace, the link itself is replaced by
// the new file, wherever it leads). Destroyed before commit, the writer removes its file
// and leaves the target as it was. Throws FileError with the platform's description on failure.
class AtomicFileWriter {
public:
    // Makes the written bytes durable before the rename; returns 0 or -1 with errno set, as
    // fdatasync does (the default). Tests put a failing one in place.
    using Sync = int (*)(int descriptor);

    explicit AtomicFileWriter(const QString& path, Sync sync = nullptr, AtLink atLink = AtLink::follow);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const QByteArray& bytes);
    void commit();

private:
    [[noreturn]] void fail(int error);

    QByteArray m_target; // the file replaced, links followed unless they are replaced
    QByteArray m_temporary;
    int m_descriptor = -1;
    Sync m_sync;
};

// Removes from a folder the temporary files of writes that never finished (a process killed
// between writing and renaming): only names an AtomicFileWriter gives, and never one that a write
// still running holds. Failures are ignored.
void removeStaleTemporaryFiles(const QString& folder);

#pragma once

#include "LibraryStore/FileStamp.h"
#include "LibraryStore/HeldFolder.h"
#include "LibraryStore/LibraryLock.h"
#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"

#include <optional>

// Where the books went once their library folder was no longer at its path: the folder was moved
// (renamed) outside Vorra, and the books follow it where it lies now, their receipts with them; or
// it was removed, and the books are saved in a new folder of their own, without the files it held.
struct FolderChange {
    enum class Kind { moved, removed };
    Kind kind = Kind::moved;
    // The path the folder had when the books were opened or last saved.
    QString from;

    bool operator==(const FolderChange&) const = default;
};

// What keeps a program's saves to its own books: the lock on the library folder while the books
// are open, and the library file as this program last loaded or saved it. A save goes into the
// library file only while both still hold; otherwise the books are saved beside it under a name
// of their own, and the file someone else wrote stays as it is. The library folder itself is known
// by its identity (the store's opened folder): the books go where it lies now.
struct BooksOnDisk {
    LibraryLock lock;
    // The library file as last loaded or saved; absent when there was none.
    std::optional<FileStamp> file;
    // The books as last loaded or saved, and the revision of the model they were at.
    Library books;
    quint64 revision = 0;
    // Once the books had to go beside the library file: the file they go to, and what the user is told.
    std::optional<QString> aside;
    QString asideNote;
    // The library folder no longer where it was, until a save has written the books where they go
    // now and told of it.
    std::optional<FolderChange> change;
};

// One write of the books, made of values only so that it can run on a worker.
struct BooksWrite {
    LibraryStore store;
    Library books;
    quint64 revision = 0;
    std::optional<FileStamp> expected;
    // Another program that holds the library folder now: the books go beside the library file.
    std::optional<LibraryLock::Holder> heldBy;
    // Once the books went beside the library file, they keep going to that file, told the same way.
    std::optional<QString> aside;
    QString asideNote;
    // The library folder was moved or removed since the books were last written: the store is over
    // the folder they go to now, and the write tells of it.
    std::optional<FolderChange> change;
};

// What a write did.
struct BooksWritten {
    // The books are on disk, in the library file or beside it.
    bool written = false;
    Library books;
    quint64 revision = 0;
    // The library file as written; absent when the books went beside it (or were not written).
    std::optional<FileStamp> file;
    std::optional<QString> aside;
    QString asideNote;
    // The user text of a failure, or of where the books went instead of the library file.
    std::optional<QString> message;
    // The library folder written into, where it lay and the folder itself, held.
    QString folderPath;
    HeldFolder folder;
    // The change of the library folder told, and what the user is told of it at once.
    std::optional<FolderChange> change;
    QString changeText;
};

// What is told of the library folder moved or removed outside Vorra, the books' folder now being
// `to`: at once, and by the note beside them at the next start.
struct ChangeTold {
    QString now;
    QString later;
};
ChangeTold changeTold(const FolderChange& change, const QString& to, const Library& books);

// Writes the books into the library file when it is still the one expected (or is gone), else
// beside it under a new name. Where the books went beside the library file for the first time, or
// into a library folder moved or made for them, the note beside them says so to the next start.
BooksWritten writeBooks(const BooksWrite& write);

// A new folder of its own for the books of a library folder that was removed: "<its name> (saved
// 2026-12-18 07.36.34)" beside where it was (in the nearest folder on the way to it that is still
// there), else in Vorra's data folder or the home folder; absent when none could be made.
std::optional<QString> newFolderForBooks(const QString& removed);

// "another Vorra (process 4242)", with the host when it is another computer.
QString describeHolder(const LibraryLock::Holder& holder);
// The load's text for books another program holds.
QString heldElsewhereText(const LibraryLock::Holder& holder);

#pragma once

#include "LibraryStore/FileStamp.h"
#include "LibraryStore/FolderIdentity.h"
#include "LibraryStore/LibraryLock.h"
#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"

#include <optional>

// What keeps a program's saves to its own books: the lock on the library folder while the books
// are open, and the library file as this program last loaded or saved it. A save goes into the
// library file only while both still hold; otherwise the books are saved beside it under a name
// of their own, and the file someone else wrote stays as it is.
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
    // The library folder the books were last loaded from or saved into.
    std::optional<FolderIdentity> folder;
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
    // The library folder the books were last loaded from or saved into: another one at its path, or
    // none, is a folder moved or removed meanwhile, which the write makes again.
    std::optional<FolderIdentity> folder;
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
    // The library folder written into.
    std::optional<FolderIdentity> folder;
    // What the user is told once: the library folder was gone, and the books were written into a
    // new one in its place, without the receipts of the one moved.
    std::optional<QString> folderGone;
};

// Writes the books into the library file when it is still the one expected (or is gone), else
// beside it under a new name; a library folder gone meanwhile is made again and said to be so.
BooksWritten writeBooks(const BooksWrite& write);

// "another Vorra (process 4242)", with the host when it is another computer.
QString describeHolder(const LibraryLock::Holder& holder);
// The load's text for books another program holds.
QString heldElsewhereText(const LibraryLock::Holder& holder);

#pragma once

#include <QtGlobal>

#include <memory>
#include <span>

// The bytes of an open file in memory, followed by at least `room` readable zero bytes, for a
// reader that looks a little past the end (the JSON reader does). They are the program's own copy:
// changing them changes nothing in the file. The first large file the program reads is mapped,
// privately, so that the pages the system already keeps it in are read where they are: fresh memory
// the program has never used costs more to set up than reading the file. A later large file is read
// into memory of large pages where the system has them (the system then sets up one page in five
// hundred and twelve), in pieces on a few threads, which set up their pages side by side. Elsewhere
// the file is mapped too.
class FileInMemory {
public:
    // Nothing when the file is empty, or can be neither read so nor mapped (some file systems
    // cannot be mapped): the caller then reads it the plain way.
    static std::unique_ptr<FileInMemory> read(int descriptor, qsizetype size, qsizetype room);
    ~FileInMemory();
    FileInMemory(const FileInMemory&) = delete;
    FileInMemory& operator=(const FileInMemory&) = delete;

    std::span<char> text() { return { m_start, size_t(m_size) }; }
    // How many bytes from the start may be read: the file's and the room after it.
    qsizetype readable() const { return m_readable; }

private:
    FileInMemory(char* start, qsizetype size, qsizetype readable);

    char* m_start = nullptr;
    qsizetype m_size = 0;
    qsizetype m_readable = 0;
};

#pragma once

#include <QtGlobal>

#include <memory>
#include <string_view>

// The bytes of an open file mapped into memory, read-only, followed by at least `room` readable
// bytes: a reader that looks a little past the end (the JSON reader does) reads the file where the
// system already keeps it, instead of a copy in fresh memory, whose every page the system must
// first clear. The mapping outlives the file handle; it is released with this object.
class MappedFile {
public:
    // Nothing when the file is empty or cannot be mapped (some file systems cannot).
    static std::unique_ptr<MappedFile> map(int descriptor, qsizetype size, qsizetype room);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return { m_start, size_t(m_size) }; }
    // How many bytes from the start may be read: the file's and the room after it.
    qsizetype readable() const { return m_readable; }

private:
    MappedFile(const char* start, qsizetype size, qsizetype readable);

    const char* m_start = nullptr;
    qsizetype m_size = 0;
    qsizetype m_readable = 0;
};

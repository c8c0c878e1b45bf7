#include "MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

std::unique_ptr<MappedFile> MappedFile::map(int descriptor, qsizetype size, qsizetype room)
{
    if (descriptor < 0 || size <= 0 || room < 0)
        return nullptr;
    const auto page = qsizetype(sysconf(_SC_PAGESIZE));
    // Past the file's last page nothing of it may be read; so the whole span is first taken as
    // zeroed memory, and the file laid over its start. The pages are read in at once: the reader
    // goes through all of them, and one request costs less than one fault per page.
    const qsizetype span = (size + room + page - 1) / page * page;
    void* whole = mmap(nullptr, size_t(span), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (whole == MAP_FAILED)
        return nullptr;
    void* file = mmap(whole, size_t(size), PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, descriptor, 0);
    if (file == MAP_FAILED) {
        munmap(whole, size_t(span));
        return nullptr;
    }
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(whole), size, span));
}

MappedFile::MappedFile(const char* start, qsizetype size, qsizetype readable)
    : m_start(start)
    , m_size(size)
    , m_readable(readable)
{
}

MappedFile::~MappedFile()
{
    munmap(const_cast<char*>(m_start), size_t(m_readable));
}

#include "FileInMemory.h"

#include "LargePages.h"
#include "ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Below this a file takes few pages whichever way it is read.
constexpr qsizetype kWorthLargePages = 32 * 1024 * 1024;

// The pieces a large file is read in, side by side: the system sets up each fresh page of memory
// (zeroing it) as it is first written, which costs more than copying the file's bytes into it, and
// the threads reading the pieces set up theirs at the same time.
constexpr qsizetype kSideBySidePiece = 16 * 1024 * 1024;

// Reads `size` bytes of the file from `offset` into `into`.
bool readAll(int descriptor, char* into, qsizetype size, qsizetype offset)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t count = pread(descriptor, into + done, size_t(size - done), off_t(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

bool readInPieces(int descriptor, char* into, qsizetype size)
{
    std::atomic<bool> whole = true;
    runInParallel((size + kSideBySidePiece - 1) / kSideBySidePiece,
        [&](qsizetype piece) {
            const qsizetype from = piece * kSideBySidePiece;
            if (!readAll(descriptor, into + from, std::min(kSideBySidePiece, size - from), from))
                whole = false;
        },
        [](qsizetype) {});
    return whole;
}

} // namespace

std::unique_ptr<FileInMemory> FileInMemory::read(int descriptor, qsizetype size, qsizetype room)
{
    if (descriptor < 0 || size <= 0 || room < 0)
        return nullptr;
    // The first large file a program reads (its books, at launch) is mapped: the system keeps the file
    // in pages it has already set up, while fresh memory, never yet used by the program, costs more to
    // set up than the reading itself, on a virtual machine several times more. Memory the program has
    // used and given back comes back quickly: a later read is made into large pages, which the reader
    // then goes through faster than through the file's small ones.
    static std::atomic<bool> readBefore = false;
    if (size >= kWorthLargePages && readBefore.exchange(true)) {
        if (auto [memory, span] = largePageMemory(size + room); memory) {
            if (readInPieces(descriptor, memory, size))
                return std::unique_ptr<FileInMemory>(new FileInMemory(memory, size, span));
            munmap(memory, size_t(span));
            return nullptr;
        }
    }
    // Past the file's last page nothing of it may be read; so the whole span is first taken as
    // zeroed memory, and the file laid over its start. The pages are read in at once: the reader
    // goes through all of them, and one request costs less than one fault per page. The mapping is
    // private, and made writable only once its pages are in: read in writable, each would be copied
    // at once; so only a page written to becomes a copy of its own.
    const auto page = qsizetype(sysconf(_SC_PAGESIZE));
    const qsizetype span = (size + room + page - 1) / page * page;
    void* whole = mmap(nullptr, size_t(span), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (whole == MAP_FAILED)
        return nullptr;
    void* file = mmap(whole, size_t(size), PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, descriptor, 0);
    if (file == MAP_FAILED || mprotect(file, size_t(size), PROT_READ | PROT_WRITE) != 0) {
        munmap(whole, size_t(span));
        return nullptr;
    }
    return std::unique_ptr<FileInMemory>(new FileInMemory(static_cast<char*>(whole), size, span));
}

FileInMemory::FileInMemory(char* start, qsizetype size, qsizetype readable)
    : m_start(start)
    , m_size(size)
    , m_readable(readable)
{
}

FileInMemory::~FileInMemory()
{
    munmap(m_start, size_t(m_readable));
}

#include "LargePages.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
constexpr qsizetype kWorthIt = 4 * 1024 * 1024;

// Whether memory asked for large pages gets them: the system may give them always, only where
// asked, or never.
bool largePagesGiven()
{
    static const bool given = [] {
        QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        if (!setting.open(QIODevice::ReadOnly))
            return false;
        const QByteArray chosen = setting.readAll();
        return chosen.contains("[always]") || chosen.contains("[madvise]");
    }();
    return given;
}

} // namespace

void adviseLargePages(void* start, qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes < kWorthIt)
        return;
    // Only whole large pages inside the buffer can be backed by them.
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + std::uintptr_t(bytes)) & ~(kLargePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}

LargePageMemory largePageMemory(qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes <= 0 || !largePagesGiven())
        return {};
    const auto page = qsizetype(kLargePage);
    const qsizetype span = (bytes + page - 1) / page * page;
    // Taken with a large page to spare, the part that starts on one kept and the rest given back.
    void* taken = mmap(nullptr, size_t(span + page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (taken == MAP_FAILED)
        return {};
    const auto start = (reinterpret_cast<std::uintptr_t>(taken) + kLargePage - 1) & ~(kLargePage - 1);
    const size_t before = start - reinterpret_cast<std::uintptr_t>(taken);
    if (before > 0)
        munmap(taken, before);
    munmap(reinterpret_cast<char*>(start) + span, kLargePage - before);
    madvise(reinterpret_cast<void*>(start), size_t(span), MADV_HUGEPAGE);
    return { reinterpret_cast<char*>(start), span };
#else
    Q_UNUSED(bytes);
    return {};
#endif
}

void takeThisThreadsHeapInLargePages()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (!largePagesGiven())
        return;
    constexpr std::uintptr_t kHeapStretch = 64 * 1024 * 1024;
    // The first thread's allocations come from the program's data segment, which starts where the
    // system put it (the "[heap]" of the program's map) and grows in place: it is left as it is.
    static const std::uintptr_t dataStart = [] {
        QFile map(QStringLiteral("/proc/self/maps"));
        if (!map.open(QIODevice::ReadOnly))
            return std::uintptr_t(0);
        for (QByteArray line = map.readLine(); !line.isEmpty(); line = map.readLine()) {
            if (line.trimmed().endsWith("[heap]"))
                return std::uintptr_t(line.left(line.indexOf('-')).toULongLong(nullptr, 16));
        }
        return std::uintptr_t(0);
    }();
    if (dataStart == 0)
        return;
    void* probe = std::malloc(1);
    if (!probe)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (at >= dataStart && at < reinterpret_cast<std::uintptr_t>(sbrk(0)))
        return;
    // Each heap once: a thread goes on in the heap it was last given until that one is full.
    static thread_local std::uintptr_t lastHeap = 0;
    const std::uintptr_t heap = at & ~(kHeapStretch - 1);
    if (heap == lastHeap)
        return;
    lastHeap = heap;
    if (mprotect(reinterpret_cast<void*>(heap), kHeapStretch, PROT_READ | PROT_WRITE) == 0)
        madvise(reinterpret_cast<void*>(heap), kHeapStretch, MADV_HUGEPAGE);
#endif
}

#include "LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
constexpr qsizetype kWorthIt = 4 * 1024 * 1024;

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

#include "Support/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// The work runs lowered, with the threads it starts; the caller keeps its priority and sees what
// the work throws.
TEST(ThreadPriorityTest, WorkRunAtLowerPriorityLeavesTheCallerAsItWas)
{
    const int callers = niceOfThisThread();
    int works = callers;
    int started = callers;
    runAtLowerPriority([&] {
        works = niceOfThisThread();
        std::thread([&] { started = niceOfThisThread(); }).join();
    });
    EXPECT_GE(works, std::max(callers, 10));
    EXPECT_EQ(started, works);
    EXPECT_EQ(niceOfThisThread(), callers);
    EXPECT_THROW(runAtLowerPriority([] { throw std::runtime_error("unreadable"); }), std::runtime_error);

    // Work started from a thread already lower than that is never raised.
    std::thread([] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 15);
        const int before = niceOfThisThread();
        int lowered = 0;
        runAtLowerPriority([&] { lowered = niceOfThisThread(); });
        EXPECT_EQ(lowered, std::max(before, 10));
    }).join();
}

} // namespace

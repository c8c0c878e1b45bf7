#include "ThreadPriority.h"

#include <cerrno>
#include <exception>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

void lowerThisThreadPriority()
{
    // On Linux the nice value is each thread's own; a failure leaves the thread as it was.
    constexpr int kNice = 10;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // A thread already lower (the program started with a higher nice value) stays so.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && now >= kNice)
        return;
    (void)::setpriority(PRIO_PROCESS, thread, kNice);
}

void runAtLowerPriority(const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::thread thread([&] {
        lowerThisThreadPriority();
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

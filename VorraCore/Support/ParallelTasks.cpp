#include "ParallelTasks.h"

#include "ThreadPriority.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A few threads are enough to hide the cost of one long walk over the books; more would only
// contend for the memory bus and the other work of the machine.
constexpr unsigned kMostThreads = 4;

unsigned threadsFor(qsizetype count, const ParallelRun& how)
{
    // The cores this process may run on (not all the machine's: more threads than cores only take
    // turns, each a little slower for it), less one for the rest of the program in the background.
    const int available = QThread::idealThreadCount();
    const int cores = how.background ? available - 1 : available;
    return unsigned(std::min<qsizetype>(count, std::clamp<qsizetype>(cores, 1, kMostThreads)));
}

} // namespace

void runInParallel(qsizetype count, const std::function<void(qsizetype)>& task,
    const std::function<void(qsizetype)>& finished, const ParallelRun& how)
{
    if (count <= 0)
        return;
    std::mutex mutex;
    std::condition_variable ended;
    std::condition_variable room; // for tasks waiting for those before them to be finished
    qsizetype handedOver = 0;
    std::vector<char> done(static_cast<size_t>(count), 0);
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> stop { false };
    const auto work = [&] {
        if (how.background)
            lowerThisThreadPriority();
        for (qsizetype index = next++; index < count && !stop; index = next++) {
            if (how.mostAhead > 0) {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] { return stop || index < handedOver + how.mostAhead; });
                if (stop)
                    return;
            }
            std::exception_ptr failure;
            try {
                task(index);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                failures[size_t(index)] = failure;
                done[size_t(index)] = 1;
            }
            ended.notify_all();
        }
    };

    const unsigned threads = threadsFor(count, how);
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (unsigned helper = 0; helper < threads; ++helper) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running share the tasks
        }
    }
    if (helpers.empty()) {
        for (qsizetype index = 0; index < count; ++index) {
            task(index);
            finished(index);
        }
        return;
    }

    std::exception_ptr failure;
    for (qsizetype index = 0; index < count; ++index) {
        {
            std::unique_lock lock(mutex);
            ended.wait(lock, [&] { return done[size_t(index)] != 0; });
            failure = failures[size_t(index)];
        }
        if (failure)
            break;
        try {
            finished(index);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        {
            const std::lock_guard lock(mutex);
            handedOver = index + 1;
        }
        room.notify_all();
    }
    {
        const std::lock_guard lock(mutex);
        stop = true;
    }
    room.notify_all();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

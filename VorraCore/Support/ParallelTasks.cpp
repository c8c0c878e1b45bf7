#include "ParallelTasks.h"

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

} // namespace

void runInParallel(
    qsizetype count, const std::function<void(qsizetype)>& task, const std::function<void(qsizetype)>& finished)
{
    if (count <= 0)
        return;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<char> done(static_cast<size_t>(count), 0);
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> stop { false };
    const auto work = [&] {
        for (qsizetype index = next++; index < count && !stop; index = next++) {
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

    const unsigned threads = unsigned(
        std::min<qsizetype>(count, qsizetype(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads))));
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
    }
    stop = true;
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

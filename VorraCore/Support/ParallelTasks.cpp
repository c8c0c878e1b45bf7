#include "ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A few threads are enough to hide the cost of one long walk over the books; more would only
// contend for the memory bus and the other work of the machine.
constexpr unsigned kMostThreads = 4;

} // namespace

void runInParallel(qsizetype count, const std::function<void(qsizetype)>& task)
{
    if (count <= 0)
        return;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    std::atomic<qsizetype> next { 0 };
    const auto work = [&] {
        for (qsizetype index = next++; index < count; index = next++) {
            try {
                task(index);
            } catch (...) {
                failures[size_t(index)] = std::current_exception();
            }
        }
    };
    const unsigned threads = unsigned(
        std::min<qsizetype>(count, qsizetype(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads))));
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned helper = 1; helper < threads; ++helper) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running share the tasks
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

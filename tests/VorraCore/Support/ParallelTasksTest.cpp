#include "Support/ParallelTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelTasks, EveryTaskRunsOnceAndIsFinishedInOrder)
{
    // A task bounded to run a few places ahead starts only once the tasks that many places before it
    // are finished; the finishing is slow, so that the others would otherwise run far ahead.
    for (const ParallelRun how : { ParallelRun {}, ParallelRun { 1, false }, ParallelRun { 3, true } }) {
        for (const qsizetype count : { 0, 1, 3, 50 }) {
            SCOPED_TRACE(testing::Message() << count << " tasks, at most " << how.mostAhead << " ahead");
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::vector<qsizetype> finished;
            std::atomic<qsizetype> finishedCount { 0 };
            std::atomic<qsizetype> startedTooEarly { -1 };
            runInParallel(
                count,
                [&](qsizetype index) {
                    if (how.mostAhead > 0 && index >= finishedCount + how.mostAhead)
                        startedTooEarly = index;
                    ++runs[size_t(index)];
                },
                [&](qsizetype index) {
                    EXPECT_EQ(runs[size_t(index)], 1);
                    finished.push_back(index);
                    if (how.mostAhead > 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    ++finishedCount;
                },
                how);
            EXPECT_EQ(startedTooEarly, -1);
            ASSERT_EQ(qsizetype(finished.size()), count);
            for (qsizetype index = 0; index < count; ++index) {
                EXPECT_EQ(finished[size_t(index)], index);
                EXPECT_EQ(runs[size_t(index)], 1);
            }
        }
    }
}

TEST(ParallelTasks, FirstFailureInOrderIsThrownAndNothingLaterIsFinished)
{
    // Tasks 7 and 30 fail; whichever fails first in time, 7 is reported, and 6 is the last finished.
    std::vector<qsizetype> finished;
    try {
        runInParallel(
            40,
            [](qsizetype index) {
                if (index == 7 || index == 30)
                    throw std::runtime_error(std::to_string(index));
            },
            [&](qsizetype index) { finished.push_back(index); });
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "7");
    }
    EXPECT_EQ(finished.size(), 7u);

    // A failure of the one finishing stops the run as well, tasks waiting their turn included.
    for (const ParallelRun how : { ParallelRun {}, ParallelRun { 2, false } }) {
        EXPECT_THROW(runInParallel(
                         40, [](qsizetype) {},
                         [](qsizetype index) {
                             if (index == 3)
                                 throw std::logic_error("stop");
                         },
                         how),
            std::logic_error);
    }
}

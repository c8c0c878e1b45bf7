#include "Support/ParallelTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

TEST(ParallelTasks, EveryTaskRunsOnceAndIsFinishedInOrder)
{
    for (const qsizetype count : { 0, 1, 3, 50 }) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::vector<qsizetype> finished;
        runInParallel(
            count, [&](qsizetype index) { ++runs[size_t(index)]; },
            [&](qsizetype index) {
                EXPECT_EQ(runs[size_t(index)], 1);
                finished.push_back(index);
            });
        ASSERT_EQ(qsizetype(finished.size()), count);
        for (qsizetype index = 0; index < count; ++index) {
            EXPECT_EQ(finished[size_t(index)], index);
            EXPECT_EQ(runs[size_t(index)], 1);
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

    // A failure of the one finishing stops the run as well.
    EXPECT_THROW(runInParallel(
                     40, [](qsizetype) {},
                     [](qsizetype index) {
                         if (index == 3)
                             throw std::logic_error("stop");
                     }),
        std::logic_error);
}

#pragma once

#include <QtGlobal>

#include <functional>

// How runInParallel runs its tasks.
struct ParallelRun {
    // When above 0, a task starts only once every task this many places before it has been handed
    // to finished(): what the tasks make then waits in memory only a few at a time.
    qsizetype mostAhead = 0;
    // For work nobody waits for (writing the books): the threads yield to every other thread of the
    // machine, and leave one core to the rest of the program.
    bool background = false;
};

// Runs task(0) … task(count - 1) on a few threads, started in order, while the calling thread hands
// each ended task to finished(index), in order, as soon as it and every task before it have ended.
// The first exception in that order, of a task or of finished, stops the starting of tasks and is
// thrown here once every thread has stopped: the caller sees the failure that running the tasks one
// by one would have given.
void runInParallel(qsizetype count, const std::function<void(qsizetype)>& task,
    const std::function<void(qsizetype)>& finished, const ParallelRun& how = {});

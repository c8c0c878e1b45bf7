#pragma once

#include <QtGlobal>

#include <functional>

// Runs task(0) … task(count - 1) on a few threads, started in order, while the calling thread hands
// each ended task to finished(index), in order, as soon as it and every task before it have ended.
// The first exception in that order, of a task or of finished, stops the starting of tasks and is
// thrown here once every thread has stopped: the caller sees the failure that running the tasks one
// by one would have given.
void runInParallel(
    qsizetype count, const std::function<void(qsizetype)>& task, const std::function<void(qsizetype)>& finished);

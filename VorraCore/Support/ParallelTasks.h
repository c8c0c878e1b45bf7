#pragma once

#include <QtGlobal>

#include <functional>

// Runs task(0) … task(count - 1) on a few threads, the calling one among them, and returns when all
// have ended. Tasks are started in order; when tasks throw, the exception of the first of them in
// that order is thrown again here, so a caller sees the same failure as from running them one by one.
void runInParallel(qsizetype count, const std::function<void(qsizetype)>& task);

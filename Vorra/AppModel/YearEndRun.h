#pragma once

#include <QFuture>

// The year-end bundle being written: the worker writing it, and the future callers wait on, which
// finishes once the outcome has been shown on the main thread.
struct YearEndRun {
    QFuture<void> work;
    QFuture<void> shown;
    bool running = false;

    ~YearEndRun()
    {
        // The worker holds its own copy of the books; let it finish writing its files. (The
        // outcome is not shown: the model is going.)
        work.waitForFinished();
    }
};

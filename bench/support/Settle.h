#pragma once

// Turning the event loop until nothing is left to do: what the user waits for after a click before
// the screen stands still (deferred refreshes, a list laid out in batches, queued continuations).
#include <QEventLoop>

// Turns the loop until a turn finds no pending event, at most `turns` times.
inline void settleEvents(int turns = 10'000)
{
    QEventLoop loop;
    for (int turn = 0; turn < turns && loop.processEvents(QEventLoop::AllEvents); ++turn) { }
}

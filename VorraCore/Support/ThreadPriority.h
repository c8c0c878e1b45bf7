#pragma once

#include <functional>

// Work the user does not wait for (writing the books, preparing lists ahead of their first use)
// runs on threads that yield to the window's thread and to the rest of the machine.

// Lowers the calling thread's scheduling priority (a nice value of 10); threads it starts later
// inherit it. For threads that do only such work: it is not raised again.
void lowerThisThreadPriority();

// Runs `work` on a thread of its own at that priority, with the threads it starts, and returns once
// it has ended, passing on what it throws: for work that must yield to the window's thread while
// it is drawn (reading the books at launch) on a pool whose threads keep their own priority.
void runAtLowerPriority(const std::function<void()>& work);

#pragma once

// Work the user does not wait for (writing the books, preparing lists ahead of their first use)
// runs on threads that yield to the window's thread and to the rest of the machine.

// Lowers the calling thread's scheduling priority (a nice value of 10); threads it starts later
// inherit it. For threads that do only such work: it is not raised again.
void lowerThisThreadPriority();

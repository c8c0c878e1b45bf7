#pragma once

#include <QtGlobal>

// Asks the system to back a large buffer with large memory pages where it can: filling a buffer
// of a few hundred megabytes page by page costs more than reading or writing the bytes. Does
// nothing for small buffers or where the system has no such pages.
void adviseLargePages(void* start, qsizetype bytes);

// Zeroed memory of at least `bytes`, read and written, starting on a large page and backed by large
// pages, and its size; nothing where the system gives no large pages. Given back with munmap.
struct LargePageMemory {
    char* start = nullptr;
    qsizetype size = 0;
};
LargePageMemory largePageMemory(qsizetype bytes);

// Has the memory the calling thread's allocations come from taken in large pages from now on, for a
// thread about to make a great many records: each fresh page costs a fault, and in a virtual machine
// a fault costs more than filling the page. With the GNU C library, a thread other than the first
// allocates from heaps of its own, each a 64 MB stretch of addresses on a 64 MB boundary that the
// allocator opens for use a little at a time; the heap a fresh allocation comes from is opened whole
// and marked for large pages (opening addresses commits no memory: only the pages then written
// are). Does nothing on the program's first thread, elsewhere than with that library, or where the
// system has no large pages.
void takeThisThreadsHeapInLargePages();

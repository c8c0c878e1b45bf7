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

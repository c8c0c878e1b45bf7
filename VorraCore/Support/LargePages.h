#pragma once

#include <QtGlobal>

// Asks the system to back a large buffer with large memory pages where it can: filling a buffer
// of a few hundred megabytes page by page costs more than reading or writing the bytes. Does
// nothing for small buffers or where the system has no such pages.
void adviseLargePages(void* start, qsizetype bytes);

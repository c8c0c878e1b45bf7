#pragma once

#include <QString>

// The program's own small libraries that hold what only a few actions need, with the large
// libraries behind them (text recognition, HEIF pictures): loaded the first time one of those
// actions runs, so a launch maps none of them. Each lies beside the program, as it is installed;
// else where the build put it (for the tests and benchmarks).
namespace OnDemandLibrary {

// The address of the function `name` in the library file `library` ("libvorra-ocr.so"), the library
// loaded on first use and kept; null when it cannot be loaded or lacks the function. Safe from any
// thread.
void* function(const QString& library, const char* name);

} // namespace OnDemandLibrary

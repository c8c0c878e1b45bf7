#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with what a reader did that it must never do.
[[noreturn]] inline void fuzzFail(const char* what)
{
    std::fprintf(stderr, "reader broke its promise: %s\n", what);
    std::abort();
}

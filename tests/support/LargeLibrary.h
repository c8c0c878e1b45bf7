#pragma once

#include "Models/Library.h"

// How large a library makeLargeLibrary builds, and from which seed.
struct LargeLibrarySize {
    qint64 years = 10; // financial years of books, ending with the one that started in April 2024
    qint64 expenses = 100'000;
    qint64 documents = 20'000;
    qint64 bankLines = 50'000;
    quint64 seed = 20250401;
};

// Ten years of books of a small Indian business, for benchmarks and tests that need volume:
// clients and projects, a catalogue, expenses with receipts and their recognised text, invoices,
// estimates and credit notes with lines and payments, and bank lines, with texts of realistic
// length. The same size and seed always give the same library; every instant is whole seconds, so
// the library survives the file unchanged.
Library makeLargeLibrary(const LargeLibrarySize& size = {});

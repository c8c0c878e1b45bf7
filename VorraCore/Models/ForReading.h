#pragma once

// The tag of the constructors that make a record for the books file's reader to fill in: it sets
// every field right after, so the record draws no fresh id and does not read the clock. The long
// lists of the books are read by the ten thousand.
struct ForReading {
    explicit ForReading() = default;
};

#pragma once

#include <cstddef>
#include <string_view>

// Where `mark` first stands in `text` at or after `from`, or std::string_view::npos. Made for
// long texts whose mark's first and last bytes rarely stand that far apart, such as the line
// marks of a large JSON file: it looks at a block of bytes at a time, not at every place where the
// mark's first byte occurs.
size_t findMark(std::string_view text, size_t from, std::string_view mark);

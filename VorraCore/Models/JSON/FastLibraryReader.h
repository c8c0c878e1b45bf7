#pragma once

// The quick reader of a whole library file, in the layout the writer gives it: pretty-printed, one
// member of the library a line, each record of the long lists (documents, expenses, bank lines)
// starting on a line of its own. It finds the long lists by those lines without reading their text,
// cuts each into runs of whole records, and reads the runs side by side on a few threads with the
// quick record reader (FastRecordReader.h). A file in the writer's form but another layout is read
// in one piece on one thread; a file in any other form is left to the thorough reader.

#include "Models/Library.h"
#include "Support/ReadFilePart.h"

#include <optional>
#include <simdjson.h>

namespace RecordCodec {

// A long list is read in runs of about this many bytes, a few runs at a time: small enough that the
// runs in hand (copies, where the text may not be changed) cost little memory, and that the working
// memory the parser of one run takes (several times its text) is soon given back and made into the
// records of the next; large enough to be worth a start. Memory a process has never used is slow to
// set up, in a virtual machine many times slower than the reading itself, so memory used again
// matters more than the number of runs.
inline constexpr size_t kQuickRunBytes = 3 * 1024 * 1024;

// A library read the quick way, and how.
struct QuickRead {
    Library library;
    // The runs the long lists were read in side by side; none when no long list stood where the
    // writer puts them, and the whole file was read in one piece.
    qsizetype runs = 0;
};

// Reads a library in the plain form the writer gives; absent for a file in any other form, or no
// library, which readLibrary must then read. `changeable`, when given, is the text's own first
// byte, which the reader may then change while it reads (each byte is as it was when this returns):
// the long lists are read where they lie instead of copied.
std::optional<QuickRead> readLibraryFast(simdjson::padded_string_view json, char* changeable = nullptr);

// The same, of the bytes of a file from `from` to `size`, taken a run at a time in order and read as
// records while the next run is taken (LibraryFileRuns.h): each run lies in memory an earlier run
// has used, and the whole file never lies in memory. What `read` throws ends the reading and is
// thrown here.
std::optional<QuickRead> readLibraryFast(qsizetype from, qsizetype size, const ReadFilePart& read);

} // namespace RecordCodec

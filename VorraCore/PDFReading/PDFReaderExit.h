#pragma once

// How the PDF reading helper ends: with the reading on its standard output, or without one.
namespace PDFReaderExit {

enum : int {
    read = 0,
    badRequest = 2, // what came in was no request
    outOfMemory = 3, // the reading needed more memory than the helper may take
};

} // namespace PDFReaderExit

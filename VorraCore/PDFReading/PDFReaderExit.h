#pragma once

// How the PDF reading helper ends: with the reading on its standard output, or with why there is
// none. Only an exit tells the program something of the file; a helper ended by a signal was
// stopped from outside (the system's memory killer, another program), as the helper turns every
// signal of its own reading into an exit (Helper/OwnEndings.h).
namespace PDFReaderExit {

enum : int {
    read = 0,
    badRequest = 2, // what came in was no request
    outOfMemory = 3, // the reading needed more memory than the helper may take
    failed = 4, // the reading failed on itself: a fault or an abort of the reader, which the file caused
    outOfTime = 5, // the processor time the helper may take ran out, which a busy machine uses up sooner
};

} // namespace PDFReaderExit

#pragma once

// How the helper ends when a signal stops its reading. A signal the helper raised on itself (a
// fault of the reader's or of the PDF library's, which gives up on memory it cannot have by
// faulting or aborting) or the system raised for it (its processor time run out) is the reading's
// own ending: the helper exits with what that says (PDFReaderExit), so that the program can tell
// it from a signal sent by another process (the system's memory killer, a person ending it), which
// ends the helper as it would any program and says nothing of the file.
namespace OwnEndings {

// Installs the handlers, with a stack of their own for a fault that came of the stack running out.
void install();

} // namespace OwnEndings

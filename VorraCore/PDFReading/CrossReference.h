#pragma once

namespace PDFObjects {
class Objects;
}

// How the PDF library finds a file's objects, done the same way: the cross-reference that the last
// "startxref" near the file's end leads to (a table of rows, or a stream of them), with the section
// each names as /Prev before it and the stream a table names as /XRefStm, the newer standing over
// the older; an object packed in an object stream is found there once asked for. Where those are
// broken (no "startxref", a section that cannot be read, a first row that does not lead to its
// object) or lead to no catalogue with pages, the file is read once from its start for every
// "12 0 obj" as the library rebuilds them, passing over each object's own text (its strings and its
// stream's data too), the last of a number standing but for one packed in an object stream, and
// every object stream met unpacked; the last trailer names the catalogue. Either way every object
// stream is measured within the bounds of what object streams may inflate to.
namespace CrossReference {

// Finds the objects of the file and its catalogue, and notes its streams.
void find(PDFObjects::Objects& objects);

} // namespace CrossReference

#pragma once

namespace PDFObjects {
class Objects;
}

// The rows of a file whose cross-reference is broken, or leads to no pages, found as the PDF
// library rebuilds them: the file read once from its start for every "12 0 obj", passing over each
// object's own text (its strings and its stream's data too), the last of a number standing but for
// one packed in an object stream; then every object stream met unpacked, its objects found there;
// and the catalogue the last trailer names (a table's, or a stream of rows' own dictionary).
namespace CrossReferenceRebuild {

// Forgets the rows found before, finds them again by reading the file through, and notes its
// streams.
void rebuild(PDFObjects::Objects& objects);

} // namespace CrossReferenceRebuild

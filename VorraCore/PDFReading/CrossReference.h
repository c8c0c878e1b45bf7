#pragma once

#include "PDFReading/PDFReader.h"

#include <QByteArrayView>

#include <optional>

namespace PDFObjects {
class Objects;
struct Location;
} // namespace PDFObjects

// How the PDF library finds a file's objects, done the same way: the cross-reference that the last
// "startxref" near the file's end leads to (a table of rows, or a stream of them), with the section
// each names as /Prev before it and the stream a table names as /XRefStm, the newer standing over
// the older; an object packed in an object stream is found there once asked for. Where those are
// broken (no "startxref", a section that cannot be read, a first row that does not lead to its
// object) or lead to no catalogue with pages, the rows are rebuilt by reading the file through
// (CrossReferenceRebuild). Either way every object stream is measured within the bounds of what
// object streams may inflate to.
namespace CrossReference {

// Finds the objects of the file and its catalogue, and notes its streams.
void find(PDFObjects::Objects& objects);

// Puts a row into the rows, as the library merges a newer row over an older: a written object of a
// lower generation stands under one of a higher, and an object packed stands under a written one
// of a generation above 0.
void merge(PDFObjects::Objects& objects, qint64 number, const PDFObjects::Location& location);

// The reference to the catalogue a trailer names as its /Root; absent when it names none.
std::optional<PDFObjects::Value> catalogueNamed(PDFObjects::Objects& objects, const PDFObjects::Value& trailer);

// A number written directly in a dictionary, as the library reads the cross-reference's numbers
// and a stream's length while it finds objects; absent when none is.
std::optional<qint64> directNumber(
    PDFObjects::Objects& objects, const PDFObjects::Value& dictionary, QByteArrayView key);

} // namespace CrossReference

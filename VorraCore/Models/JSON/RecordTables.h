#pragma once

#include "Models/Library.h"

#include <functional>
#include <simdjson.h>

class JSONWriter;

// The library record in and out of the file's JSON, by the record tables.
namespace RecordCodec {

void writeLibrary(JSONWriter& writer, const Library& library);
// The same text as writeLibrary, in parts to be written one after another; the long lists are
// written in runs of records side by side on a few threads. Each part is also handed to onPart, in
// order, on the calling thread, as soon as it is written.
QList<QByteArray> writeLibraryInParts(
    const Library& library, const std::function<void(const QByteArray&)>& onPart = {});
// Throws LibraryJSON::DecodeError.
Library readLibrary(const simdjson::dom::element& root);
// Reads a library in the plain form the writer gives; absent for a file in any other form, or no
// library, which readLibrary must then read.
std::optional<Library> readLibraryFast(simdjson::ondemand::parser& parser, simdjson::padded_string_view json);

} // namespace RecordCodec

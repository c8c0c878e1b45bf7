#pragma once

#include "Models/Library.h"

#include <functional>
#include <simdjson.h>

class JSONWriter;

// The library record in and out of the file's JSON, by the record tables.
namespace RecordCodec {

void writeLibrary(JSONWriter& writer, const Library& library);
// The same text as writeLibrary, in parts handed to onPart in order, on the calling thread, as soon
// as each is written; each is dropped once onPart returns. The long lists are written in runs of
// records side by side on a few low-priority threads, only a few runs ahead of onPart.
void writeLibraryInParts(const Library& library, const std::function<void(const QByteArray&)>& onPart);
// Throws LibraryJSON::DecodeError.
Library readLibrary(const simdjson::dom::element& root);

} // namespace RecordCodec

#include "FuzzFail.h"

#include "Models/LibraryJSON.h"

#include <cstdint>

// Any bytes give a library or a DecodeError. A library that was read saves and reads back, and
// saving it again writes the very same bytes: else one save could leave books that never load again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Library library;
    try {
        library = LibraryJSON::decode(bytes);
    } catch (const LibraryJSON::DecodeError& error) {
        if (error.description().isEmpty())
            fuzzFail("a decode error that says nothing");
        return 0;
    }
    const QByteArray written = LibraryJSON::encode(library);
    Library again;
    try {
        again = LibraryJSON::decode(written);
    } catch (const LibraryJSON::DecodeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        fuzzFail("a library that was read does not read back after a save");
    }
    if (LibraryJSON::encode(again) != written)
        fuzzFail("a library changes when it is saved a second time");
    return 0;
}

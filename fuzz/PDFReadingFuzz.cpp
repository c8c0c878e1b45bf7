#include "FuzzFail.h"

#include "PDFReading/BoundedPDF.h"

#include <cstdint>

// What the program itself does with a PDF from outside before and after the helper reads it: the
// measure of its compressed drawing data, and the decoding of what travels to and from the helper.
// The first byte picks which; the rest is the input. Whatever the bytes, nothing crashes, the
// measure ends, and what decodes encodes back to the same bytes' meaning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        // Small limits, so that a run reaches them often.
        BoundedPDF::contentTooLarge(bytes, 64 * 1024, 256 * 1024);
        break;
    case 1:
        if (const std::optional<PDFReadingWire::Reading> reading = PDFReadingWire::decodeReading(bytes)) {
            if (reading->pages.size() > PDFReadingWire::kMostPages
                || reading->pictures.size() > PDFReadingWire::kMostPictures)
                fuzzFail("a reading beyond the bounds");
            if (PDFReadingWire::decodeReading(PDFReadingWire::encode(*reading)) != reading)
                fuzzFail("a reading that does not come back whole");
        }
        break;
    case 2:
        if (const std::optional<PDFReadingWire::Request> request = PDFReadingWire::decodeRequest(bytes)) {
            if (PDFReadingWire::decodeRequest(PDFReadingWire::encode(*request)) != request)
                fuzzFail("a request that does not come back whole");
        }
        break;
    }
    return 0;
}

#include "FuzzFail.h"

#include "PDFReading/BoundedPDF.h"

#include <cmath>
#include <cstdint>

namespace {

// Two measures as the program tells them apart: any value that is not finite (a NaN, an infinity)
// is refused alike wherever a size or a width is used, so one such value is as good as another.
bool sameMeasure(double a, double b)
{
    return (!std::isfinite(a) && !std::isfinite(b)) || a == b;
}

bool sameReading(const PDFReadingWire::Reading& a, const PDFReadingWire::Reading& b)
{
    if (a.readable != b.readable || a.pageCount != b.pageCount || a.pages.size() != b.pages.size()
        || a.pictures != b.pictures)
        return false;
    for (qsizetype i = 0; i < a.pages.size(); ++i) {
        if (!sameMeasure(a.pages[i].size.width(), b.pages[i].size.width())
            || !sameMeasure(a.pages[i].size.height(), b.pages[i].size.height()) || a.pages[i].text != b.pages[i].text)
            return false;
    }
    return true;
}

bool sameRequest(const PDFReadingWire::Request& a, const PDFReadingWire::Request& b)
{
    if (a.pdf != b.pdf || a.textPages != b.textPages || a.pictures.size() != b.pictures.size())
        return false;
    for (qsizetype i = 0; i < a.pictures.size(); ++i) {
        if (a.pictures[i].first != b.pictures[i].first || !sameMeasure(a.pictures[i].second, b.pictures[i].second))
            return false;
    }
    return true;
}

} // namespace

// What the program itself does with a PDF from outside before and after the helper reads it: the
// measure of its compressed drawing data and the walk of its page tree, and the decoding of what
// travels to and from the helper.
// The first byte picks which; the rest is the input. Whatever the bytes, nothing crashes, the
// measure ends, and what decodes encodes back to the same bytes' meaning, as the program reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        // Small limits, so that a run reaches them often.
        BoundedPDF::contentTooLarge(bytes, 64 * 1024, 256 * 1024);
        BoundedPDF::pageTree(bytes);
        break;
    case 1:
        if (const std::optional<PDFReadingWire::Reading> reading = PDFReadingWire::decodeReading(bytes)) {
            if (reading->pages.size() > PDFReadingWire::kMostPages
                || reading->pictures.size() > PDFReadingWire::kMostPictures)
                fuzzFail("a reading beyond the bounds");
            const std::optional<PDFReadingWire::Reading> again
                = PDFReadingWire::decodeReading(PDFReadingWire::encode(*reading));
            if (!again || !sameReading(*again, *reading))
                fuzzFail("a reading that does not come back whole");
        }
        break;
    case 2:
        if (const std::optional<PDFReadingWire::Request> request = PDFReadingWire::decodeRequest(bytes)) {
            const std::optional<PDFReadingWire::Request> again
                = PDFReadingWire::decodeRequest(PDFReadingWire::encode(*request));
            if (!again || !sameRequest(*again, *request))
                fuzzFail("a request that does not come back whole");
        }
        break;
    }
    return 0;
}

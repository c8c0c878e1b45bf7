#include "FuzzFail.h"

#include "PDFReading/BoundedPDF.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The bounds the program's checks are given here: small, so that a run reaches them often.
constexpr qint64 kLargestStream = 64 * 1024;
constexpr qint64 kLargestContent = 256 * 1024;
const BoundedPDF::TreeBounds kTreeBounds { 64, 16, 64 * 1024, 256 * 1024 };

// Whatever the bytes, the checks end within this much work and hold no more memory than a few times
// the input's size and what the object streams may inflate to: a file written to be read over and
// over, inflated without end or walked without end shows here as a failure, before it grows to a
// size that would take the program minutes or gigabytes. The work is counted as the checks do it (a
// unit about a byte looked at, read or inflated), not timed, so that the same input always costs the
// same and a busy machine never stops a run. An ordinary file costs about a dozen units a byte at
// most (each byte looked through and read a few times, each object indexed, each stream's filters
// set up), and what may be inflated, every layer, a few units a byte, rows of one byte undone by a
// predictor included (a row costs a few units of its own): the most is several times that. A unit
// costs about the same whatever the file (PDFChecksBench times one for each shape), so that a bound
// on the units is a bound on the time.
qint64 mostWork(size_t size)
{
    constexpr qint64 kPerByte = 64;
    constexpr qint64 kPerInflatedByte = 16;
    constexpr qint64 kFloor = 1024 * 1024;
    return kPerByte * qint64(size) + kPerInflatedByte * (kLargestContent + kTreeBounds.objectStreamBytes) + kFloor;
}
qint64 mostMemory(size_t size)
{
    return 8 * (qint64(size) + kTreeBounds.objectStreamBytes) + 1024 * 1024;
}

// The bytes allocated, and the most since the count was last started, noted by the sanitizer's hooks
// on every allocation and release.
std::atomic<qint64> g_allocated { 0 };
std::atomic<qint64> g_mostAllocated { 0 };

void noteAllocation(const volatile void*, size_t size)
{
    const qint64 now = g_allocated += qint64(size);
    qint64 most = g_mostAllocated.load();
    while (now > most && !g_mostAllocated.compare_exchange_weak(most, now)) { }
}

void noteRelease(const volatile void* pointer)
{
    g_allocated -= qint64(__sanitizer_get_allocated_size(pointer));
}

// The options a run takes unless it is given others: inputs long enough for a file that costs the
// checks more than its size to show it, a time after which an input counts as hung (only a step the
// work above does not count could hang, so the time is far beyond any input's, and beyond the minute
// for which a busy shared machine has been seen to stall a run), and the most memory the whole run
// may hold (the sanitizers' own included).
const char* const kDefaultOptions[] = { "-max_len=262144", "-timeout=300", "-rss_limit_mb=1024" };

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

// The measure of the compressed drawing data and the walk of the page tree, both within their work and
// memory.
void checkWithinBounds(const QByteArray& bytes)
{
    g_mostAllocated = g_allocated.load();
    const qint64 before = g_allocated.load();
    BoundedPDF::CheckWork work(QDeadlineTimer(QDeadlineTimer::Forever), mostWork(size_t(bytes.size())));
    BoundedPDF::contentTooLarge(bytes, work, kLargestStream, kLargestContent, kTreeBounds);
    BoundedPDF::pageTree(bytes, work, kTreeBounds);
    if (work.reachedMost())
        fuzzFail("the checks of a PDF did more work than their bounds allow");
    if (g_mostAllocated.load() - before > mostMemory(size_t(bytes.size())))
        fuzzFail("the checks of a PDF held more memory than their bounds allow");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease);
    static std::vector<char*> arguments(*argv, *argv + *argc);
    for (const char* option : kDefaultOptions) {
        const size_t name = size_t(std::strchr(option, '=') - option) + 1;
        bool given = false;
        for (int i = 1; i < *argc; ++i)
            given = given || std::strncmp((*argv)[i], option, name) == 0;
        if (!given)
            arguments.push_back(const_cast<char*>(option));
    }
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

// What the program itself does with a PDF from outside before and after the helper reads it: the
// measure of its compressed drawing data and the walk of its page tree, and the decoding of what
// travels to and from the helper.
// The first byte picks which; the rest is the input. Whatever the bytes, nothing crashes, the
// checks end within their time and memory, and what decodes encodes back to the same bytes' meaning,
// as the program reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        checkWithinBounds(bytes);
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

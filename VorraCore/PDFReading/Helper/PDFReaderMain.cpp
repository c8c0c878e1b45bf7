// The PDF reading helper: reads one request on its standard input, reads the PDF it holds and
// writes the reading on its standard output. Before it reads anything it limits itself: its
// memory, and the processor time after which the system ends it. The program waits for it only so
// long, too. Whatever a PDF holds, it costs the program no more than these. How it ends tells the
// program why (PDFReaderExit).

#include "OwnEndings.h"

#include "PDFReading/PDFReaderExit.h"
#include "PDFReading/PDFReadingWire.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#define VORRA_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
#define VORRA_ADDRESS_SANITIZER 0
#endif

namespace {

// Limits a resource to `value`, and its hard limit, past which the system ends the helper outright,
// to `hardValue`.
void limit(int resource, rlim_t value, rlim_t hardValue)
{
    rlimit bounds {};
    if (::getrlimit(resource, &bounds) != 0)
        return;
    // Lower only: a limit already below this one stays.
    bounds.rlim_cur = bounds.rlim_cur == RLIM_INFINITY ? value : std::min(bounds.rlim_cur, value);
    bounds.rlim_max = bounds.rlim_max == RLIM_INFINITY ? hardValue : std::min(bounds.rlim_max, hardValue);
    bounds.rlim_cur = std::min(bounds.rlim_cur, bounds.rlim_max);
    ::setrlimit(resource, &bounds);
}

long long argument(int argc, char** argv, const char* name, long long fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            try {
                return std::stoll(argv[i + 1]);
            } catch (...) {
                return fallback;
            }
        }
    }
    return fallback;
}

// The whole of standard input, up to a little more than the largest request, in room made for all
// of it once its head has said how much is coming.
QByteArray readAll()
{
    constexpr qsizetype kMost = PDFReadingWire::kLargestPDF + 4096;
    QByteArray bytes;
    bool roomMade = false;
    char buffer[65536];
    while (bytes.size() <= kMost) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        bytes.append(buffer, qsizetype(count));
        if (!roomMade && bytes.size() >= PDFReadingWire::kRequestHeadSize) {
            roomMade = true;
            bytes.reserve(std::min(PDFReadingWire::requestSize(bytes), kMost + qsizetype(sizeof buffer)));
        }
    }
    return bytes;
}

bool writeAll(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0)
            return false;
        written += count;
    }
    return true;
}

// Ends the helper at once: nothing is left to tidy, and leftovers of the PDF library at its exit
// (which a leak checker would report) are no failure of the reading.
[[noreturn]] void end(int status)
{
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    OwnEndings::install();
    // The address space is not limited under the address sanitizer, which reserves terabytes of it.
#if !defined(__SANITIZE_ADDRESS__) && !VORRA_ADDRESS_SANITIZER
    const auto memory = rlim_t(argument(argc, argv, "--memory", 1LL << 30));
    limit(RLIMIT_AS, memory, memory);
#endif
    // The system signals the helper when its processor time runs out, and ends it a second later
    // should it not have ended itself by then.
    const auto seconds = rlim_t(argument(argc, argv, "--seconds", 20));
    limit(RLIMIT_CPU, seconds, seconds + 1);
    limit(RLIMIT_CORE, 0, 0);
    try {
        const std::optional<PDFReadingWire::Request> request = PDFReadingWire::decodeRequest(readAll());
        if (!request)
            end(PDFReaderExit::badRequest);
        const QByteArray reading = PDFReadingWire::encode(PDFReadingWire::readHere(*request));
        end(writeAll(reading) ? PDFReaderExit::read : PDFReaderExit::badRequest);
    } catch (const std::bad_alloc&) {
        end(PDFReaderExit::outOfMemory);
    }
}

#include "FindMark.h"

#include <cstdint>
#include <cstring>

namespace {

// The width of the vectors every x86-64 and ARM64 processor has.
constexpr size_t kBlock = 16;
using Block = unsigned char __attribute__((vector_size(kBlock)));
using Words = std::uint64_t __attribute__((vector_size(kBlock)));

Block load(const char* at)
{
    Block block;
    std::memcpy(&block, at, kBlock);
    return block;
}

} // namespace

size_t findMark(std::string_view text, size_t from, std::string_view mark)
{
    const size_t length = mark.size();
    if (length == 0)
        return from <= text.size() ? from : std::string_view::npos;
    if (from >= text.size() || text.size() - from < length)
        return std::string_view::npos;
    // Every place whose first byte is the mark's first and whose byte `length - 1` further on is
    // the mark's last is a candidate; a block's candidates are found at once and the few there
    // are compared whole.
    const Block first = Block {} + static_cast<unsigned char>(mark.front());
    const Block last = Block {} + static_cast<unsigned char>(mark.back());
    const char* const data = text.data();
    size_t at = from;
    // Loads reach `length - 1 + kBlock` bytes from `at`.
    const size_t lastBlock = text.size() - length + 1;
    for (; lastBlock >= kBlock && at <= lastBlock - kBlock; at += kBlock) {
        const Block candidates = (load(data + at) == first) & (load(data + at + length - 1) == last);
        Words words;
        std::memcpy(&words, &candidates, kBlock);
        if ((words[0] | words[1]) == 0)
            continue;
        for (size_t index = 0; index < kBlock; ++index) {
            if (candidates[index] && std::memcmp(data + at + index, mark.data(), length) == 0)
                return at + index;
        }
    }
    return text.find(mark, at);
}

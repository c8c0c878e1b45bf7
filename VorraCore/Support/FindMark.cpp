#include "FindMark.h"

#include <cstdint>
#include <cstring>

namespace {

// The width of the vectors every x86-64 and ARM64 processor has.
constexpr size_t kBlock = 16;
// Blocks looked at in one step: their candidates are tested together, as almost every step has
// none.
constexpr size_t kBlocks = 4;
constexpr size_t kStep = kBlock * kBlocks;
using Block = unsigned char __attribute__((vector_size(kBlock)));
using Words = std::uint64_t __attribute__((vector_size(kBlock)));

Block load(const char* at)
{
    Block block;
    std::memcpy(&block, at, kBlock);
    return block;
}

bool none(Block block)
{
    Words words;
    std::memcpy(&words, &block, kBlock);
    return (words[0] | words[1]) == 0;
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
    // the mark's last is a candidate; a step's candidates are found at once and the few there are
    // compared whole.
    const Block first = Block {} + static_cast<unsigned char>(mark.front());
    const Block last = Block {} + static_cast<unsigned char>(mark.back());
    const char* const data = text.data();
    size_t at = from;
    // Loads reach `length - 1 + kStep` bytes from `at`.
    const size_t lastStep = text.size() - length + 1;
    for (; lastStep >= kStep && at <= lastStep - kStep; at += kStep) {
        Block candidates[kBlocks];
        for (size_t block = 0; block < kBlocks; ++block) {
            const char* const start = data + at + block * kBlock;
            candidates[block] = (load(start) == first) & (load(start + length - 1) == last);
        }
        if (none((candidates[0] | candidates[1]) | (candidates[2] | candidates[3])))
            continue;
        for (size_t index = 0; index < kStep; ++index) {
            if (candidates[index / kBlock][index % kBlock] && std::memcmp(data + at + index, mark.data(), length) == 0)
                return at + index;
        }
    }
    return text.find(mark, at);
}

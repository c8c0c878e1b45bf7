#include "Support/FindMark.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t npos = std::string_view::npos;

// The same answers as a plain search, wherever the mark stands against the blocks it is looked for
// in: at the start, across a block's end, in the last bytes, behind near misses, or not at all.
TEST(FindMarkTest, FindsWhatAPlainSearchFinds)
{
    const std::string mark = "\n  ]";
    for (size_t size : { 0, 3, 4, 31, 32, 33, 35, 36, 64, 67, 95, 127, 131, 200, 260 }) {
        for (size_t place = 0; place + mark.size() <= size; ++place) {
            // Near misses everywhere: the first byte alone, the last alone, both too close.
            std::string text(size, 'x');
            for (size_t index = 0; index < size; index += 7)
                text[index] = index % 2 ? '\n' : ']';
            text.replace(place, mark.size(), mark);
            for (size_t from : { size_t(0), place / 2, place, place + 1 }) {
                SCOPED_TRACE(testing::Message() << "size " << size << " mark at " << place << " from " << from);
                EXPECT_EQ(findMark(text, from, mark), text.find(mark, from));
            }
        }
        const std::string without(size, ']');
        EXPECT_EQ(findMark(without, 0, mark), npos);
    }
}

TEST(FindMarkTest, MarksOfOneByteAndLongerMarksAndOddStarts)
{
    const std::string text = std::string(40, ' ') + "},\n    {" + std::string(40, ' ') + "}";
    EXPECT_EQ(findMark(text, 0, "},\n    {"), 40u);
    EXPECT_EQ(findMark(text, 41, "},\n    {"), npos);
    EXPECT_EQ(findMark(text, 0, "}"), 40u);
    EXPECT_EQ(findMark(text, 41, "}"), text.size() - 1);
    EXPECT_EQ(findMark(text, text.size(), "}"), npos);
    EXPECT_EQ(findMark(text, text.size() + 5, "}"), npos);
    EXPECT_EQ(findMark(text, 3, ""), 3u);
    // Bytes above 127 are bytes like any other.
    const std::string accented = std::string(50, 'a') + "\xC3\xA9\xC3\xA8" + "b";
    EXPECT_EQ(findMark(accented, 0, "\xC3\xA9\xC3\xA8"), 50u);
}

} // namespace

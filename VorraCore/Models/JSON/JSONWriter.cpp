#include "JSONWriter.h"

#include "Support/LargePages.h"

#include <algorithm>
#include <array>
#include <charconv>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kInitialCapacity = 64 * 1024;
constexpr int kIndent = 2;
constexpr int kMaxIndentedDepth = 32;

// For each ASCII character, the letter of its escape after the backslash ('u' for \u00XX), or 0
// when it stands as itself.
constexpr std::array<char, 128> kEscapes = [] {
    std::array<char, 128> table {};
    for (int c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = '/';
    return table;
}();

constexpr char kHexDigits[] = "0123456789abcdef";

// Whether each byte is the letter of a short escape the writer writes (the n of "\n", the / of "\/").
constexpr std::array<bool, 256> kShortEscapeLetters = [] {
    std::array<bool, 256> table {};
    for (const char escape : kEscapes) {
        if (escape != 0 && escape != 'u')
            table[static_cast<unsigned char>(escape)] = true;
    }
    return table;
}();

// A line break and the indent of the deepest level, cut to the length needed.
const std::array<char, 1 + kMaxIndentedDepth* kIndent> kLineBreak = [] {
    std::array<char, 1 + kMaxIndentedDepth * kIndent> text;
    text.fill(' ');
    text[0] = '\n';
    return text;
}();

#ifdef __SSE2__
// Eight UTF-16 units that are printable ASCII other than '"', '\\' and '/', as eight bytes.
inline bool plainASCII(const char16_t* in, char* out)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Signed comparisons are right here: every unit at 0x8000 or above is negative, so it is not
    // above 0x1F and fails the first test.
    const __m128i printable
        = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(0x1F)), _mm_cmplt_epi16(units, _mm_set1_epi16(0x80)));
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')), _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'))),
        _mm_cmpeq_epi16(units, _mm_set1_epi16('/')));
    if (_mm_movemask_epi8(_mm_andnot_si128(special, printable)) != 0xFFFF)
        return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    return true;
}
#endif

// Where the contents of a string are past the character written from `at`: one byte as it is, or
// an escape the writer writes; npos when that character is not in the writer's form.
size_t pastWritten(std::string_view contents, size_t at)
{
    const auto c = static_cast<unsigned char>(contents[at]);
    if (c != '\\')
        return c < 0x80 && kEscapes[c] != 0 ? std::string_view::npos : at + 1;
    if (++at >= contents.size())
        return std::string_view::npos;
    const char escape = contents[at];
    if (escape != 'u')
        return kShortEscapeLetters[static_cast<unsigned char>(escape)] ? at + 1 : std::string_view::npos;
    // \u00xx, lower-case digits, for a character the writer has no short escape for.
    if (at + 4 >= contents.size() || contents[at + 1] != '0' || contents[at + 2] != '0')
        return std::string_view::npos;
    const char* high = std::find(kHexDigits, kHexDigits + 16, contents[at + 3]);
    const char* low = std::find(kHexDigits, kHexDigits + 16, contents[at + 4]);
    const long code = (high - kHexDigits) * 16 + (low - kHexDigits);
    if (high == kHexDigits + 16 || low == kHexDigits + 16 || code >= 0x80 || kEscapes[size_t(code)] != 'u')
        return std::string_view::npos;
    return at + 5;
}

constexpr size_t kPlainBlock = 16;

#ifdef __SSE2__
// How much of the contents of a string is in the writer's form for certain, looked at a block at a
// time for as long as a block holds only bytes written as they are and short escapes other than a
// backslash's (a receipt's line breaks and slashes). Never stops inside an escape: the block where
// it stops is then looked at a character at a time.
size_t plainlyWritten(std::string_view contents)
{
    const auto bytes = [](char c) { return _mm_set1_epi8(c); };
    const __m128i highestControl = bytes(0x1F);
    size_t at = 0;
    // Whether the block's first byte is the letter of an escape whose backslash ended the block
    // before.
    unsigned letterFirst = 0;
    for (; contents.size() - at >= kPlainBlock; at += kPlainBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(contents.data() + at));
        const __m128i quoteOrSlash = _mm_or_si128(_mm_cmpeq_epi8(block, bytes('"')), _mm_cmpeq_epi8(block, bytes('/')));
        const __m128i shortLetter = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, bytes('n')), _mm_cmpeq_epi8(block, bytes('t'))),
                _mm_or_si128(_mm_cmpeq_epi8(block, bytes('r')), _mm_cmpeq_epi8(block, bytes('b')))),
            _mm_or_si128(_mm_cmpeq_epi8(block, bytes('f')), quoteOrSlash));
        const auto control = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, highestControl), block)));
        const auto backslashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, bytes('\\'))));
        const auto letters = unsigned(_mm_movemask_epi8(shortLetter));
        const auto escapedAlone = unsigned(_mm_movemask_epi8(quoteOrSlash)) | control;
        // The letters of escapes, the last one's possibly in the next block.
        const unsigned escapeLetters = (backslashes << 1) | letterFirst;
        if ((escapeLetters & ~letters & 0xFFFF) != 0 || (escapedAlone & ~escapeLetters) != 0)
            break;
        letterFirst = escapeLetters >> kPlainBlock;
    }
    return at - letterFirst;
}
#endif

} // namespace

JSONWriter::JSONWriter(qsizetype expectedSize)
{
    m_buffer.resize(std::max(kInitialCapacity, expectedSize));
    m_data = m_buffer.data();
    m_capacity = m_buffer.size();
    adviseLargePages(m_data, m_capacity);
}

JSONWriter::JSONWriter(int depth, bool first, qsizetype expectedSize)
    : JSONWriter(expectedSize)
{
    m_depth = depth;
    m_empty = first;
}

void JSONWriter::grow(qsizetype count)
{
    m_buffer.resize(std::max(m_capacity * 2, m_size + count));
    m_data = m_buffer.data();
    m_capacity = m_buffer.size();
    adviseLargePages(m_data, m_capacity);
}

void JSONWriter::lineBreak()
{
    // The whole run is copied at a fixed length, which is quicker than a copy of the exact length;
    // only the bytes needed are kept.
    const qsizetype length = 1 + qsizetype(std::min(m_depth, kMaxIndentedDepth)) * kIndent;
    std::memcpy(reserve(qsizetype(kLineBreak.size())), kLineBreak.data(), kLineBreak.size());
    m_size += length;
}

void JSONWriter::open(char bracket)
{
    *reserve(1) = bracket;
    ++m_size;
    ++m_depth;
    m_empty = true;
}

void JSONWriter::close(char bracket)
{
    --m_depth;
    if (!m_empty)
        lineBreak();
    *reserve(1) = bracket;
    ++m_size;
    m_empty = false;
}

void JSONWriter::quoted(QStringView text)
{
    // Each UTF-16 unit becomes at most six bytes (a \u00XX escape); a pair of them at most four.
    char* const start = reserve(text.size() * 6 + 2);
    char* out = start;
    *out++ = '"';
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in < end) {
#ifdef __SSE2__
        if (end - in >= 8 && plainASCII(in, out)) {
            in += 8;
            out += 8;
            continue;
        }
#endif
        const char16_t c = *in++;
        if (c < 0x80) {
            const char escape = kEscapes[c];
            if (escape == 0) {
                *out++ = char(c);
            } else if (escape == 'u') {
                std::memcpy(out, "\\u00", 4);
                out[4] = kHexDigits[c >> 4];
                out[5] = kHexDigits[c & 0xF];
                out += 6;
            } else {
                out[0] = '\\';
                out[1] = escape;
                out += 2;
            }
        } else if (c < 0x800) {
            out[0] = char(0xC0 | (c >> 6));
            out[1] = char(0x80 | (c & 0x3F));
            out += 2;
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            const char32_t code = QChar::surrogateToUcs4(c, *in++);
            out[0] = char(0xF0 | (code >> 18));
            out[1] = char(0x80 | ((code >> 12) & 0x3F));
            out[2] = char(0x80 | ((code >> 6) & 0x3F));
            out[3] = char(0x80 | (code & 0x3F));
            out += 4;
        } else {
            // A lone surrogate has no UTF-8 form: it is written as the replacement character.
            const char32_t code = QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c);
            out[0] = char(0xE0 | (code >> 12));
            out[1] = char(0x80 | ((code >> 6) & 0x3F));
            out[2] = char(0x80 | (code & 0x3F));
            out += 3;
        }
    }
    *out++ = '"';
    m_size += out - start;
}

bool JSONWriter::isWrittenForm(std::string_view contents)
{
    size_t at = 0;
    while (at < contents.size()) {
#ifdef __SSE2__
        at += plainlyWritten(contents.substr(at));
#endif
        // A byte or an escape at a time past the block the quick look stopped at, or to the end.
        const size_t until = std::min(contents.size(), at + kPlainBlock);
        while (at < until) {
            at = pastWritten(contents, at);
            if (at == std::string_view::npos)
                return false;
        }
    }
    return true;
}

void JSONWriter::integer(qint64 value)
{
    char* out = reserve(24);
    const auto result = std::to_chars(out, out + 24, value);
    m_size += result.ptr - out;
}

QByteArray JSONWriter::finish()
{
    *reserve(1) = '\n';
    ++m_size;
    return finishPart();
}

QByteArray JSONWriter::takeWritten()
{
    QByteArray written = finishPart();
    m_buffer.resize(kInitialCapacity);
    m_data = m_buffer.data();
    m_capacity = m_buffer.size();
    return written;
}

QByteArray JSONWriter::finishPart()
{
    m_buffer.truncate(m_size);
    m_data = nullptr;
    m_size = m_capacity = 0;
    return std::move(m_buffer);
}

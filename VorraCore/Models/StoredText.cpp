#include "StoredText.h"

#include "Support/HexDigit.h"
#include "JSON/RecordCodec.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Texts kept as written are copied into buffers of about this size, each shared by its texts.
constexpr size_t kKeptBufferSize = 256 * 1024;

thread_local std::shared_ptr<std::string> t_keptBuffer;

} // namespace

void StoredText::endKeeping()
{
    // The room the last buffer was not filled to is given back, to be made into what is read next:
    // a read of many runs would otherwise leave a part of a buffer empty at the end of each. The
    // texts kept in it find their bytes by where they stand in it, wherever it lies.
    if (t_keptBuffer)
        t_keptBuffer->shrink_to_fit();
    t_keptBuffer.reset();
}

StoredText StoredText::keptAsWritten(std::string_view contents)
{
    if (!t_keptBuffer || t_keptBuffer->capacity() - t_keptBuffer->size() < contents.size()) {
        t_keptBuffer = std::make_shared<std::string>();
        t_keptBuffer->reserve(std::max(kKeptBufferSize, contents.size()));
    }
    StoredText kept;
    kept.m_from = qsizetype(t_keptBuffer->size());
    kept.m_size = qsizetype(contents.size());
    // Within its reserved room the buffer never moves, so the texts kept before stay where they are.
    t_keptBuffer->append(contents);
    kept.m_buffer = t_keptBuffer;
    return kept;
}

QString StoredText::text() const
{
    if (!m_buffer)
        return m_text;
    const std::string_view written = asWritten();
    QByteArray utf8;
    utf8.reserve(qsizetype(written.size()));
    for (size_t at = 0; at < written.size(); ++at) {
        const char c = written[at];
        if (c != '\\') {
            utf8.append(c);
            continue;
        }
        switch (const char escape = written[++at]) {
        case 'b':
            utf8.append('\b');
            break;
        case 'f':
            utf8.append('\f');
            break;
        case 'n':
            utf8.append('\n');
            break;
        case 'r':
            utf8.append('\r');
            break;
        case 't':
            utf8.append('\t');
            break;
        case 'u':
            // "\u00xx": a text is kept as written only in the writer's form, whose escapes have
            // lower-case digits (JSONWriter::isWrittenForm refuses any other, so that one text has
            // one written form and the same bytes are the same text); they read as any digit does.
            utf8.append(char(hexDigitValue(written[at + 3]) * 16 + hexDigitValue(written[at + 4])));
            at += 4;
            break;
        default:
            utf8.append(escape);
            break;
        }
    }
    return QString::fromUtf8(utf8);
}

bool StoredText::isPlainWritten(std::string_view contents)
{
    // Eight bytes at a time: none at 0x80 or above (the bytes of a character past ASCII), none
    // below 0x20 and none that is the delete control. With no high bit set, a byte below n leaves
    // its high bit set in (word - n in every byte) & ~word.
    constexpr quint64 kHighBits = 0x8080808080808080;
    constexpr quint64 kOnes = 0x0101010101010101;
    size_t at = 0;
    for (; at + 8 <= contents.size(); at += 8) {
        quint64 word;
        std::memcpy(&word, contents.data() + at, 8);
        const quint64 deletes = word ^ (kOnes * 0x7F);
        if ((word & kHighBits) != 0 || ((word - kOnes * 0x20) & ~word & kHighBits) != 0
            || ((deletes - kOnes) & ~deletes & kHighBits) != 0)
            return false;
    }
    for (; at < contents.size(); ++at) {
        const auto c = static_cast<unsigned char>(contents[at]);
        if (c < 0x20 || c >= 0x7F)
            return false;
    }
    // The escapes: of a line break, a tab or a character written escaped, not of another control.
    for (size_t slash = contents.find('\\'); slash != std::string_view::npos; slash = contents.find('\\', slash + 2)) {
        if (slash + 1 == contents.size())
            return false;
        switch (contents[slash + 1]) {
        case 'n':
        case 'r':
        case 't':
        case '"':
        case '\\':
        case '/':
            break;
        default:
            return false;
        }
    }
    return true;
}

bool operator==(const StoredText& a, const StoredText& b)
{
    // The writer's form of a text is one: the same bytes are the same text.
    if (a.m_buffer && b.m_buffer && a.asWritten() == b.asWritten())
        return true;
    return RecordCodec::sameText(a.text(), b.text());
}

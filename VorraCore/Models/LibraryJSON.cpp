#include "LibraryJSON.h"

#include "Support/HexDigit.h"
#include "Support/JSONProblem.h"
#include "JSON/FastLibraryReader.h"
#include "JSON/JSONWriter.h"
#include "JSON/RecordTables.h"

#include <QLocale>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code unit of a "\uXXXX" escape starting at `at`, or -1.
int escapedUnit(std::string_view text, size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (size_t index = at + 2; index < at + 6; ++index) {
        const int digit = hexDigitValue(text[index]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The text with every "\uXXXX" escape of a lone surrogate written "\uFFFD": a text of the books is
// valid Unicode, and one bad escape must not make the whole library unreadable.
QByteArray replaceLoneSurrogateEscapes(std::string_view text)
{
    QByteArray repaired;
    repaired.reserve(qsizetype(text.size()));
    bool inString = false;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (!inString) {
            inString = c == '"';
            repaired.append(c);
            ++at;
            continue;
        }
        if (c == '"') {
            inString = false;
            repaired.append(c);
            ++at;
            continue;
        }
        if (c != '\\' || at + 1 >= text.size()) {
            repaired.append(c);
            ++at;
            continue;
        }
        const int unit = escapedUnit(text, at);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escapedUnit(text, at + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                repaired.append(text.data() + at, 12);
                at += 12;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            repaired.append("\\uFFFD");
            at += 6;
            continue;
        }
        // Any other escape stands as it is.
        repaired.append(text.data() + at, 2);
        at += 2;
    }
    return repaired;
}

} // namespace

namespace LibraryJSON {

DecodeError::DecodeError(QString description)
    : m_description(std::move(description))
    , m_utf8(m_description.toUtf8())
{
}

DecodeError DecodeError::ofTheFile(const QString& predicate)
{
    DecodeError error(u"The library file "_s + predicate);
    error.m_predicate = predicate;
    return error;
}

QString DecodeError::description(const QString& path) const
{
    return m_predicate.isEmpty() ? m_description : path + u' ' + m_predicate;
}

QByteArray encode(const Library& library)
{
    // A generous guess of the size, so that the buffer of a large library is not moved again and
    // again as it grows; room that is never written costs no memory.
    const qsizetype guess = 64 * 1024 + 2048 * library.expenses.size() + 4096 * library.documents.size()
        + 512 * library.transactions.size() + 1024 * (library.clients.size() + library.items.size());
    JSONWriter writer(guess);
    RecordCodec::writeLibrary(writer, library);
    return writer.finish();
}

void encodeInParts(const Library& library, const std::function<void(const QByteArray&)>& onPart)
{
    RecordCodec::writeLibraryInParts(library, onPart);
}

QList<QByteArray> encodeInParts(const Library& library)
{
    QList<QByteArray> parts;
    RecordCodec::writeLibraryInParts(library, [&parts](const QByteArray& part) { parts.append(part); });
    return parts;
}

namespace {

// The roads a text is read by: the quick one first, or only the thorough one (for a text the quick
// road has already refused).
enum class Roads { quickFirst, thoroughOnly };

Library decodeText(std::string_view text, qsizetype readable, char* changeable, Roads roads = Roads::quickFirst)
{
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
        readable -= qsizetype(kByteOrderMark.size());
        if (changeable)
            changeable += kByteOrderMark.size();
    }

    // The reader needs a little readable room after the text. Text that has it (the library store
    // reads the file with room after it) is read where it lies; a large library is not copied again.
    simdjson::padded_string copy;
    simdjson::padded_string_view padded;
    if (readable >= qsizetype(text.size() + simdjson::SIMDJSON_PADDING)) {
        padded = simdjson::padded_string_view(text.data(), text.size(), size_t(readable));
    } else {
        copy = simdjson::padded_string(text.data(), text.size());
        padded = simdjson::padded_string_view(copy.data(), copy.size(), copy.size() + simdjson::SIMDJSON_PADDING);
        changeable = copy.data();
    }

    // Almost every file is one the writer wrote: read it the quick way; anything else, or anything
    // wrong, the thorough way, which also says what is wrong.
    if (roads == Roads::quickFirst) {
        if (auto read = RecordCodec::readLibraryFast(padded, changeable))
            return std::move(read->library);
    }

    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto error = parser.parse(padded.data(), padded.size(), false).get(root);

    // Bytes that are not UTF-8 (a text cut inside a character, a name from another system) are
    // read as U+FFFD rather than making every record unreadable.
    QByteArray repaired;
    if (error == simdjson::UTF8_ERROR) {
        repaired = QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8();
        text = std::string_view(repaired.constData(), size_t(repaired.size()));
        error = parser.parse(text.data(), text.size()).get(root);
    }
    if (error == simdjson::STRING_ERROR) {
        repaired = replaceLoneSurrogateEscapes(text);
        text = std::string_view(repaired.constData(), size_t(repaired.size()));
        error = parser.parse(text.data(), text.size()).get(root);
    }
    if (error)
        throw DecodeError(u"The file is not valid JSON: "_s + jsonProblemText(error));
    return RecordCodec::readLibrary(root);
}

} // namespace

Library decode(const QByteArray& bytes)
{
    // A buffer of its own may be read up to its capacity; bytes borrowed from elsewhere only as far
    // as they go.
    return decodeText(
        std::string_view(bytes.constData(), size_t(bytes.size())), std::max(bytes.capacity(), bytes.size()), nullptr);
}

Library decode(std::span<char> text, qsizetype readable)
{
    return decodeText(std::string_view(text.data(), text.size()), readable, text.data());
}

QString sizeForPeople(qsizetype bytes)
{
    return bytes == 1 ? u"1 byte"_s : QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

namespace {

// What a text that is not an object begins with, in the words the thorough reader has for it.
DecodeError notAnObject(std::string_view start)
{
    static constexpr std::string_view kWords[] = { "true", "false", "null" };
    QString found;
    if (start.front() == '[')
        found = u"a list"_s;
    else if (start.front() == '"')
        found = u"text"_s;
    else if (start.front() == '-' || (start.front() >= '0' && start.front() <= '9'))
        found = u"a number"_s;
    for (const std::string_view word : kWords) {
        if (start.starts_with(word))
            found = QString::fromLatin1(word.data(), qsizetype(word.size()));
    }
    if (found.isEmpty())
        return DecodeError(u"The file is not valid JSON: it does not begin with \"{\""_s);
    return DecodeError(u"Expected an object, found "_s + found + u" at the top of the file"_s);
}

// Where the text of a file starts, after a byte-order mark. Its first byte other than white space
// must begin an object: a file that begins with anything else is no library, however long it is,
// and is refused without reading on. A file of nothing but white space is left to the reader.
qsizetype startOfObject(qsizetype size, const ReadFilePart& read)
{
    constexpr qsizetype kPart = 4096;
    std::array<char, kPart> part {};
    qsizetype from = 0;
    for (qsizetype offset = 0; offset < size; offset += kPart) {
        const qsizetype count = std::min(kPart, size - offset);
        read(part.data(), count, offset);
        std::string_view text(part.data(), size_t(count));
        if (offset == 0 && text.starts_with(kByteOrderMark)) {
            from = qsizetype(kByteOrderMark.size());
            text.remove_prefix(kByteOrderMark.size());
        }
        const size_t first = text.find_first_not_of(" \t\n\r");
        if (first == std::string_view::npos)
            continue;
        if (text[first] != '{')
            throw notAnObject(text.substr(first));
        break;
    }
    return from;
}

} // namespace

Library decodeFile(qsizetype size, const ReadFilePart& read, qsizetype largest)
{
    // Not a byte of a file larger than any books is read.
    if (size > largest)
        throw DecodeError::ofTheFile(u"is "_s + sizeForPeople(size) + u", larger than any books can be"_s);
    const qsizetype from = startOfObject(size, read);
    if (auto quick = RecordCodec::readLibraryFast(from, size, read))
        return std::move(quick->library);
    // Any other file is read whole, the thorough way, which also says what is wrong.
    const qsizetype readable = size + qsizetype(simdjson::SIMDJSON_PADDING);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size_t(readable));
    read(bytes.get(), size, 0);
    std::memset(bytes.get() + size, 0, simdjson::SIMDJSON_PADDING);
    return decodeText(std::string_view(bytes.get(), size_t(size)), readable, bytes.get(), Roads::thoroughOnly);
}

} // namespace LibraryJSON

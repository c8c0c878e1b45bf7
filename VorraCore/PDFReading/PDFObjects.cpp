#include "PDFObjects.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace PDFObjects {

namespace {

using PDFCharacters::isRegular;
using PDFCharacters::isWhite;

constexpr int kDeepestValue = 64; // lists and dictionaries inside one another
constexpr qsizetype kLargestObjectStream = 8 * 1024 * 1024;
constexpr qsizetype kMostObjectStreamBytes = 32 * 1024 * 1024;
// More objects than any receipt holds: a file of more is left to the reading helper's limits rather
// than indexed here, in the program's own memory.
constexpr qsizetype kMostObjects = 250'000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<qint64> wholeNumber(QByteArrayView word)
{
    if (word.isEmpty() || word.size() > 12 || !std::all_of(word.begin(), word.end(), isDigit))
        return std::nullopt;
    return word.toLongLong();
}

// The data of a compressed stream inflated, up to `limit` bytes; absent past it or when it cannot be.
std::optional<QByteArray> inflated(QByteArrayView data, qsizetype limit)
{
    constexpr qsizetype kPiece = 65536;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        const qsizetype before = out.size();
        out.resize(before + kPiece);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = uInt(kPiece);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + kPiece - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > limit)
        return std::nullopt;
    return out;
}

// Whether a stream's only filter is Flate, without parameters.
bool flateOnly(QByteArrayView dictionary)
{
    if (member(dictionary, "DecodeParms"))
        return false;
    const std::optional<Value> filter = member(dictionary, "Filter");
    if (!filter)
        return false;
    const auto isFlate = [](const Value& name) { return name.name == "FlateDecode" || name.name == "Fl"; };
    if (filter->kind == Value::Kind::name)
        return isFlate(*filter);
    if (filter->kind != Value::Kind::list)
        return false;
    const QList<Value> filters = elements(*filter);
    return filters.size() == 1 && isFlate(filters[0]);
}

} // namespace

bool Reader::take(QByteArrayView token)
{
    skipWhite();
    if (!m_text.sliced(m_at).startsWith(token))
        return false;
    m_at += token.size();
    return true;
}

QByteArrayView Reader::word()
{
    skipWhite();
    const qsizetype from = m_at;
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
    return m_text.sliced(from, m_at - from);
}

std::optional<QByteArray> Reader::name()
{
    if (!take("/"))
        return std::nullopt;
    QByteArray name;
    for (; m_at < m_text.size() && isRegular(m_text[m_at]); ++m_at) {
        const char c = m_text[m_at];
        if (c == '#' && m_at + 2 < m_text.size() && hexDigitValue(m_text[m_at + 1]) >= 0
            && hexDigitValue(m_text[m_at + 2]) >= 0) {
            name += char(hexDigitValue(m_text[m_at + 1]) << 4 | hexDigitValue(m_text[m_at + 2]));
            m_at += 2;
        } else {
            name += c;
        }
    }
    return name;
}

std::optional<Value> Reader::value(int depth)
{
    if (depth > kDeepestValue)
        return std::nullopt;
    skipWhite();
    const qsizetype from = m_at;
    const auto valueOf = [&](Value::Kind kind) { return Value { kind, m_text.sliced(from, m_at - from), -1, {} }; };
    if (m_at >= m_text.size())
        return std::nullopt;
    if (take("<<")) {
        while (!take(">>")) {
            if (!name() || !value(depth + 1))
                return std::nullopt;
        }
        return valueOf(Value::Kind::dictionary);
    }
    if (take("[")) {
        while (!take("]")) {
            if (!value(depth + 1))
                return std::nullopt;
        }
        return valueOf(Value::Kind::list);
    }
    if (take("(")) {
        if (!skipString())
            return std::nullopt;
        return valueOf(Value::Kind::other);
    }
    if (take("<")) {
        const qsizetype end = m_text.indexOf('>', m_at);
        if (end < 0)
            return std::nullopt;
        m_at = end + 1;
        return valueOf(Value::Kind::other);
    }
    if (std::optional<QByteArray> text = name()) {
        Value named = valueOf(Value::Kind::name);
        named.name = std::move(*text);
        return named;
    }
    const QByteArrayView first = word();
    if (first.isEmpty())
        return std::nullopt; // a stray delimiter
    if (const std::optional<qint64> number = wholeNumber(first)) {
        const qsizetype after = m_at;
        if (wholeNumber(word()) && word() == "R") {
            Value reference = valueOf(Value::Kind::reference);
            reference.number = *number;
            return reference;
        }
        m_at = after;
    }
    return valueOf(Value::Kind::other);
}

void Reader::skipWhite()
{
    while (m_at < m_text.size()) {
        if (isWhite(m_text[m_at])) {
            ++m_at;
        } else if (m_text[m_at] == '%') {
            while (m_at < m_text.size() && m_text[m_at] != '\r' && m_text[m_at] != '\n')
                ++m_at;
        } else {
            break;
        }
    }
}

bool Reader::skipString()
{
    int open = 1;
    for (; m_at < m_text.size(); ++m_at) {
        const char c = m_text[m_at];
        if (c == '\\') {
            ++m_at; // the byte escaped
        } else if (c == '(') {
            ++open;
        } else if (c == ')' && --open == 0) {
            ++m_at;
            return true;
        }
    }
    m_at = m_text.size();
    return false;
}

std::optional<Value> member(QByteArrayView dictionary, QByteArrayView key)
{
    Reader reader(dictionary);
    if (!reader.take("<<"))
        return std::nullopt;
    while (!reader.take(">>")) {
        const std::optional<QByteArray> name = reader.name();
        if (!name)
            return std::nullopt;
        std::optional<Value> value = reader.value();
        if (!value)
            return std::nullopt;
        if (*name == key)
            return value;
    }
    return std::nullopt;
}

QList<Value> elements(const Value& list)
{
    QList<Value> found;
    Reader reader(list.text, 1);
    while (!reader.take("]")) {
        std::optional<Value> value = reader.value();
        if (!value)
            break;
        found.append(std::move(*value));
    }
    return found;
}

std::optional<Value> catalogue(QByteArrayView pdf)
{
    for (qsizetype at = pdf.lastIndexOf("/Root"); at >= 0; at = at > 0 ? pdf.lastIndexOf("/Root", at - 1) : -1) {
        Reader reader(pdf, at + 5);
        if (std::optional<Value> value = reader.value(); value && value->kind == Value::Kind::reference)
            return value;
    }
    return std::nullopt;
}

Objects::Objects(QByteArrayView pdf)
    : m_pdf(pdf)
{
    for (qsizetype at = pdf.indexOf("obj"); at >= 0 && !tooMany(); at = pdf.indexOf("obj", at + 3)) {
        if (const std::optional<qint64> number = numberBefore(at))
            m_direct.insert(*number, at + 3);
    }
}

bool Objects::tooMany() const
{
    return m_direct.size() + m_packed.size() > kMostObjects;
}

std::optional<QByteArrayView> Objects::text(qint64 number)
{
    if (const auto found = m_direct.constFind(number); found != m_direct.cend())
        return m_pdf.sliced(*found);
    if (!m_unpacked)
        unpackObjectStreams();
    if (const auto found = m_packed.constFind(number); found != m_packed.cend())
        return QByteArrayView(m_streams[size_t(found->stream)]).sliced(found->at);
    return std::nullopt;
}

std::optional<QByteArrayView> Objects::dictionary(const Value& value)
{
    if (value.kind == Value::Kind::dictionary)
        return value.text;
    if (value.kind != Value::Kind::reference)
        return std::nullopt;
    const std::optional<QByteArrayView> object = text(value.number);
    const std::optional<Value> read = object ? Reader(*object).value() : std::nullopt;
    if (!read || read->kind != Value::Kind::dictionary)
        return std::nullopt;
    return read->text;
}

QList<Value> Objects::list(const Value& value)
{
    if (value.kind == Value::Kind::list)
        return elements(value);
    if (value.kind != Value::Kind::reference)
        return {};
    const std::optional<QByteArrayView> object = text(value.number);
    const std::optional<Value> read = object ? Reader(*object).value() : std::nullopt;
    return read && read->kind == Value::Kind::list ? elements(*read) : QList<Value>();
}

// The number of an object whose "obj" keyword lies at `at` ("12 0 obj").
std::optional<qint64> Objects::numberBefore(qsizetype at) const
{
    if (at + 3 < m_pdf.size() && isRegular(m_pdf[at + 3]))
        return std::nullopt;
    qsizetype from = at;
    std::optional<qint64> number;
    for (int word = 0; word < 2; ++word) { // the generation, then the number
        const qsizetype end = from;
        while (from > 0 && isWhite(m_pdf[from - 1]))
            --from;
        if (from == end)
            return std::nullopt;
        const qsizetype digitsEnd = from;
        while (from > 0 && isDigit(m_pdf[from - 1]))
            --from;
        number = wholeNumber(m_pdf.sliced(from, digitsEnd - from));
        if (!number)
            return std::nullopt;
    }
    if (from > 0 && isRegular(m_pdf[from - 1]))
        return std::nullopt;
    return number;
}

// Indexes the objects packed in the file's object streams that are not written out on their own,
// within bounds of memory.
void Objects::unpackObjectStreams()
{
    m_unpacked = true;
    qsizetype total = 0;
    for (auto object = m_direct.cbegin(); object != m_direct.cend(); ++object) {
        Reader reader(m_pdf, *object);
        const std::optional<Value> head = reader.value();
        if (!head || head->kind != Value::Kind::dictionary || !reader.take("stream"))
            continue;
        const std::optional<Value> type = member(head->text, "Type");
        if (!type || type->name != "ObjStm" || !flateOnly(head->text))
            continue;
        const std::optional<Value> count = member(head->text, "N");
        const std::optional<Value> first = member(head->text, "First");
        const qint64 packed = count ? wholeNumber(count->text).value_or(-1) : -1;
        const qint64 start = first ? wholeNumber(first->text).value_or(-1) : -1;
        if (packed < 0 || start < 0)
            continue;
        qsizetype data = reader.at();
        if (data < m_pdf.size() && m_pdf[data] == '\r')
            ++data;
        if (data < m_pdf.size() && m_pdf[data] == '\n')
            ++data;
        std::optional<QByteArray> bytes
            = inflated(m_pdf.sliced(data), std::min(kLargestObjectStream, kMostObjectStreamBytes - total));
        if (!bytes)
            continue;
        total += bytes->size();
        m_streams.push_back(std::move(*bytes));
        const QByteArrayView unpacked(m_streams.back());
        Reader pairs(unpacked);
        for (qint64 i = 0; i < packed && !tooMany(); ++i) {
            const std::optional<qint64> number = wholeNumber(pairs.word());
            const std::optional<qint64> offset = wholeNumber(pairs.word());
            if (!number || !offset || start + *offset >= unpacked.size())
                break;
            if (!m_direct.contains(*number))
                m_packed.insert(*number, { qsizetype(m_streams.size() - 1), qsizetype(start + *offset) });
        }
    }
}

} // namespace PDFObjects

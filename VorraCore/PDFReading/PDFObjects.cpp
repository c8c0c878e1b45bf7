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
// More objects than any receipt holds: a file of more is beyond bounds rather than indexed here, in
// the program's own memory.
constexpr qsizetype kMostObjects = 250'000;
// How many times over the file, and what its object streams inflate to, may be read: an ordinary
// file is read twice at most (the start of each object once when looking for packed ones, and
// the nodes and pages of its page tree once each), so more is a file written to be read over and
// over. A small file may be read this much besides.
constexpr qint64 kReadsPerByte = 4;
constexpr qint64 kReadableFloor = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<qint64> wholeNumber(QByteArrayView word)
{
    if (word.isEmpty() || word.size() > 12)
        return std::nullopt;
    qint64 number = 0;
    for (const char c : word) {
        if (!isDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

struct Inflation {
    qsizetype size = 0; // counted only to just past the limit
    bool whole = false; // inflated to its end within the limit
};

// How much a compressed stream's data inflates to, counted a piece at a time into a scratch buffer
// up to just past `limit` bytes, so that nothing of it is held.
Inflation inflatedSize(QByteArrayView data, qsizetype limit)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    unsigned char scratch[16384];
    Inflation counted;
    int status = Z_OK;
    while (status == Z_OK && counted.size <= limit) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        status = inflate(&stream, Z_NO_FLUSH);
        counted.size += qsizetype(sizeof scratch - stream.avail_out);
    }
    inflateEnd(&stream);
    counted.whole = status == Z_STREAM_END && counted.size <= limit;
    return counted;
}

// The data of a compressed stream inflated, when it inflates to exactly `size` bytes.
std::optional<QByteArray> inflated(QByteArrayView data, qsizetype size)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray out(size, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(size);
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || stream.avail_out != 0)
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

ReadingBudget::ReadingBudget(qint64 bytes, const QDeadlineTimer& deadline)
    : m_left(bytes)
    , m_deadline(deadline)
{
    if (m_deadline.hasExpired())
        m_spent = true;
}

void ReadingBudget::charge(qint64 bytes)
{
    m_left -= bytes;
    if (m_left < 0)
        m_spent = true;
    // The clock is looked at now and then, not for every value read.
    m_sinceLook += bytes;
    if (++m_chargesSinceLook >= 256 || m_sinceLook >= 1024 * 1024) {
        m_chargesSinceLook = 0;
        m_sinceLook = 0;
        if (m_deadline.hasExpired())
            m_spent = true;
    }
}

Reader::Reader(QByteArrayView text, qsizetype at, ReadingBudget* budget)
    : m_whole(text)
    , m_text(text)
    , m_at(at)
    , m_budget(budget)
    , m_charged(at)
{
    settle();
}

void Reader::settle()
{
    if (!m_budget)
        return;
    const qsizetype reached = std::max(m_at, m_looked);
    // Read as far as it was let, short of the text's end: it may have had further to go.
    if (reached >= m_text.size() && m_text.size() < m_whole.size())
        m_budget->spend();
    m_budget->charge(reached - m_charged);
    m_charged = reached;
    m_text = m_whole.first(qsizetype(std::min<qint64>(m_whole.size(), m_charged + m_budget->room())));
}

bool Reader::take(QByteArrayView token)
{
    const bool taken = takeHere(token);
    settle();
    return taken;
}

QByteArrayView Reader::word()
{
    const QByteArrayView found = wordHere();
    settle();
    return found;
}

std::optional<QByteArray> Reader::name()
{
    std::optional<QByteArray> found = nameHere();
    settle();
    return found;
}

std::optional<Value> Reader::value()
{
    std::optional<Value> found = valueHere(0);
    settle();
    return found;
}

bool Reader::seek(QByteArrayView key)
{
    bool found = false;
    if (takeHere("<<")) {
        while (!found && !takeHere(">>")) {
            const std::optional<QByteArray> name = nameHere();
            if (!name)
                break;
            found = *name == key;
            if (!found && !valueHere(0))
                break;
        }
    }
    settle();
    return found;
}

bool Reader::takeHere(QByteArrayView token)
{
    skipWhite();
    if (!m_text.sliced(m_at).startsWith(token))
        return false;
    m_at += token.size();
    return true;
}

QByteArrayView Reader::wordHere()
{
    skipWhite();
    const qsizetype from = m_at;
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
    return m_text.sliced(from, m_at - from);
}

std::optional<QByteArray> Reader::nameHere()
{
    if (!takeHere("/"))
        return std::nullopt;
    const qsizetype from = m_at;
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
    const QByteArrayView written = m_text.sliced(from, m_at - from);
    if (!written.contains('#'))
        return written.toByteArray();
    QByteArray name;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == '#' && i + 2 < written.size() && hexDigitValue(written[i + 1]) >= 0
            && hexDigitValue(written[i + 2]) >= 0) {
            name += char(hexDigitValue(written[i + 1]) << 4 | hexDigitValue(written[i + 2]));
            i += 2;
        } else {
            name += written[i];
        }
    }
    return name;
}

std::optional<Value> Reader::valueHere(int depth)
{
    if (depth > kDeepestValue)
        return std::nullopt;
    skipWhite();
    if (m_at >= m_text.size())
        return std::nullopt;
    const qsizetype from = m_at;
    const auto valueOf = [&](Value::Kind kind) { return Value { kind, m_text.sliced(from, m_at - from), -1, {} }; };
    switch (m_text[m_at]) {
    case '<':
        if (takeHere("<<")) {
            while (!takeHere(">>")) {
                if (!nameHere() || !valueHere(depth + 1))
                    return std::nullopt;
            }
            return valueOf(Value::Kind::dictionary);
        } else {
            const qsizetype end = m_text.indexOf('>', m_at);
            m_at = end < 0 ? m_text.size() : end + 1; // looked through to the end when it has none
            if (end < 0)
                return std::nullopt;
            return valueOf(Value::Kind::other);
        }
    case '[':
        ++m_at;
        while (!takeHere("]")) {
            if (!valueHere(depth + 1))
                return std::nullopt;
        }
        return valueOf(Value::Kind::list);
    case '(':
        ++m_at;
        if (!skipString())
            return std::nullopt;
        return valueOf(Value::Kind::other);
    case '/': {
        Value named = valueOf(Value::Kind::name);
        std::optional<QByteArray> text = nameHere();
        named.text = m_text.sliced(from, m_at - from);
        named.name = std::move(*text);
        return named;
    }
    default:
        break;
    }
    const QByteArrayView first = wordHere();
    if (first.isEmpty())
        return std::nullopt; // a stray delimiter
    if (const std::optional<qint64> number = wholeNumber(first)) {
        const qsizetype after = m_at;
        if (wholeNumber(wordHere()) && wordHere() == "R") {
            Value reference = valueOf(Value::Kind::reference);
            reference.number = *number;
            return reference;
        }
        m_looked = std::max(m_looked, m_at);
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
    if (!reader.seek(key))
        return std::nullopt;
    return reader.value();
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

Objects::Objects(QByteArrayView pdf, const Bounds& bounds)
    : m_pdf(pdf)
    , m_bounds(bounds)
    , m_budget(kReadsPerByte * pdf.size() + kReadableFloor, bounds.deadline)
{
    qsizetype found = 0;
    for (qsizetype at = pdf.indexOf("obj"); at >= 0 && !beyondBounds(); at = pdf.indexOf("obj", at + 3)) {
        if (const std::optional<qint64> number = numberBefore(at))
            m_direct.insert(*number, at + 3);
        if (m_direct.size() > kMostObjects)
            m_budget.spend();
        if (++found % 4096 == 0 && bounds.deadline.hasExpired())
            m_budget.spend();
    }
}

std::optional<Value> Objects::catalogue()
{
    for (qsizetype at = m_pdf.lastIndexOf("/Root"); at >= 0 && !beyondBounds();
         at = at > 0 ? m_pdf.lastIndexOf("/Root", at - 1) : -1) {
        const std::optional<Value> value = Reader(m_pdf, at + 5, &m_budget).value();
        if (value && value->kind == Value::Kind::reference && !beyondBounds())
            return value;
    }
    return std::nullopt;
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

std::optional<Reader> Objects::member(const Value& value, QByteArrayView key)
{
    std::optional<QByteArrayView> text;
    if (value.kind == Value::Kind::dictionary)
        text = value.text;
    else if (value.kind == Value::Kind::reference)
        text = this->text(value.number);
    if (!text || beyondBounds())
        return std::nullopt;
    Reader reader(*text, 0, &m_budget);
    if (!reader.seek(key))
        return std::nullopt;
    return reader;
}

Reader Objects::list(Reader at)
{
    if (at.take("["))
        return at;
    const std::optional<Value> value = at.value();
    const std::optional<QByteArrayView> object
        = value && value->kind == Value::Kind::reference ? text(value->number) : std::nullopt;
    if (object && !beyondBounds()) {
        Reader inside(*object, 0, &m_budget);
        if (inside.take("["))
            return inside;
    }
    return Reader(QByteArrayView());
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
// within bounds of memory. A stream whose inflation is given up on still counts what it gave.
void Objects::unpackObjectStreams()
{
    m_unpacked = true;
    for (auto object = m_direct.cbegin(); object != m_direct.cend() && !beyondBounds(); ++object) {
        Reader reader(m_pdf, *object, &m_budget);
        const std::optional<Value> head = reader.value();
        if (!head || head->kind != Value::Kind::dictionary || !reader.take("stream"))
            continue;
        Reader type(head->text, 0, &m_budget);
        if (!type.seek("Type") || type.name() != "ObjStm")
            continue;
        // The filters and the two numbers below look through the dictionary four times more.
        m_budget.charge(4 * head->text.size());
        if (beyondBounds() || !flateOnly(head->text))
            continue;
        const std::optional<Value> count = PDFObjects::member(head->text, "N");
        const std::optional<Value> first = PDFObjects::member(head->text, "First");
        const qint64 packed = count ? wholeNumber(count->text).value_or(-1) : -1;
        const qint64 start = first ? wholeNumber(first->text).value_or(-1) : -1;
        if (packed < 0 || start < 0)
            continue;
        qsizetype data = reader.at();
        if (data < m_pdf.size() && m_pdf[data] == '\r')
            ++data;
        if (data < m_pdf.size() && m_pdf[data] == '\n')
            ++data;
        const qsizetype limit = std::min(m_bounds.largestObjectStream, m_bounds.objectStreamBytes - m_inflated);
        const Inflation counted = inflatedSize(m_pdf.sliced(data), limit);
        m_inflated += counted.size;
        if (counted.size > limit) {
            m_budget.spend();
            return;
        }
        std::optional<QByteArray> bytes = counted.whole ? inflated(m_pdf.sliced(data), counted.size) : std::nullopt;
        if (!bytes)
            continue;
        m_budget.add(kReadsPerByte * bytes->size());
        m_streams.push_back(std::move(*bytes));
        const QByteArrayView unpacked(m_streams.back());
        Reader pairs(unpacked, 0, &m_budget);
        for (qint64 i = 0; i < packed && !beyondBounds(); ++i) {
            const std::optional<qint64> number = wholeNumber(pairs.word());
            const std::optional<qint64> offset = wholeNumber(pairs.word());
            if (!number || !offset || start + *offset >= unpacked.size())
                break;
            if (!m_direct.contains(*number))
                m_packed.insert(*number, { qsizetype(m_streams.size() - 1), qsizetype(start + *offset) });
            if (m_direct.size() + m_packed.size() > kMostObjects)
                m_budget.spend();
        }
    }
}

} // namespace PDFObjects

#include "PDFObjects.h"
#include "PDFCharacters.h"

#include "StreamFilters.h"

#include "Support/HexDigit.h"

#include <algorithm>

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
// The work of indexing an object besides the bytes looked through to find it.
constexpr qint64 kObjectIndexed = 32;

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

} // namespace

ReadingBudget::ReadingBudget(qint64 bytes, BoundedPDF::CheckWork& work)
    : m_left(bytes)
    , m_work(work)
{
}

void ReadingBudget::charge(qint64 bytes)
{
    m_left -= bytes;
    if (m_left < 0)
        m_spent = true;
    if (!m_work.spend(bytes + 1))
        m_spent = true;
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

Objects::Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work)
    : m_pdf(pdf)
    , m_bounds(bounds)
    , m_budget(kReadsPerByte * pdf.size() + kReadableFloor, work)
{
    for (qsizetype at = BoundedPDF::indexOf(pdf, "obj", 0, work); at >= 0 && !beyondBounds();
         at = BoundedPDF::indexOf(pdf, "obj", at + 3, work)) {
        if (const std::optional<qint64> number = numberBefore(at))
            m_direct.insert(*number, at + 3);
        if (m_direct.size() > kMostObjects)
            m_budget.spend();
        // Each found is looked at and indexed, the words before it read back.
        work.spend(kObjectIndexed);
    }
}

std::optional<Value> Objects::catalogue()
{
    qsizetype looked = m_pdf.size();
    for (qsizetype at = m_pdf.lastIndexOf("/Root"); at >= 0 && !beyondBounds();
         at = at > 0 ? m_pdf.lastIndexOf("/Root", at - 1) : -1) {
        m_budget.work().spend(looked - at);
        looked = at;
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
    StreamFilters::Decoder decoder(m_budget.work());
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
        const StreamFilters::Named filters = StreamFilters::named(head->text);
        if (filters.tooMany) {
            m_budget.spend();
            return;
        }
        if (beyondBounds() || !filters.filters.contains(StreamFilters::Filter::flate))
            continue;
        const std::optional<Value> count = PDFObjects::member(head->text, "N");
        const std::optional<Value> first = PDFObjects::member(head->text, "First");
        const qint64 packed = count ? wholeNumber(count->text).value_or(-1) : -1;
        const qint64 start = first ? wholeNumber(first->text).value_or(-1) : -1;
        qsizetype data = reader.at();
        if (data < m_pdf.size() && m_pdf[data] == '\r')
            ++data;
        if (data < m_pdf.size() && m_pdf[data] == '\n')
            ++data;
        // Every layer that inflates counts, also when the objects cannot be unpacked: the PDF
        // library inflates them all the same. Only a stream whose every filter is undone here, with
        // no parameters to apply after them, is unpacked.
        const bool unpack = filters.all && packed >= 0 && start >= 0 && !PDFObjects::member(head->text, "DecodeParms");
        StreamFilters::Decoding decoding = decoder.decode(m_pdf.sliced(data), filters.filters,
            { m_bounds.largestObjectStream, m_bounds.objectStreamBytes - m_inflated },
            unpack ? StreamFilters::Keep::data : StreamFilters::Keep::nothing);
        m_inflated += decoding.inflated;
        if (decoding.ending == StreamFilters::Ending::tooLarge || decoding.ending == StreamFilters::Ending::workEnded) {
            m_budget.spend();
            return;
        }
        if (!unpack || decoding.ending != StreamFilters::Ending::whole)
            continue;
        m_budget.add(kReadsPerByte * decoding.data.size());
        m_streams.push_back(std::move(decoding.data));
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

#include "PDFObjects.h"
#include "CrossReference.h"
#include "PDFCharacters.h"
#include "StreamLayers.h"

#include <algorithm>

namespace PDFObjects {

namespace {

using PDFCharacters::isDigit;
using PDFCharacters::isRegular;
using PDFCharacters::wholeNumber;

// More objects than any receipt holds: a file of more is beyond bounds rather than indexed here, in
// the program's own memory.
constexpr qsizetype kMostObjects = 250'000;
// How many times over the file, and what its object streams inflate to, may be read: the
// cross-reference once, each object's value once as the objects are found, each dictionary into the
// table as it is (those written inside another, the first time they are asked for), so that any
// file is read about twice, whatever its parts share. Only objects that run on into one another are
// read more: a file written to be read over and over. A small file may be read this much besides.
constexpr qint64 kReadsPerByte = 6;
constexpr qint64 kReadableFloor = 64 * 1024;
// References that lead to references: the PDF library follows a chain only so far.
constexpr int kMostHops = 32;
// A dictionary of more entries than this is looked up by its keys, each kept once; a smaller one is
// looked through, which costs no more than a few steps.
constexpr qsizetype kLookedThroughUpTo = 32;
// How far into the file its header may begin.
constexpr qsizetype kFurthestHeader = 1024;

// Whether `word` stands in `text` at `at` as a word of its own.
bool wordAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    const qsizetype after = at + word.size();
    return text.sliced(at).startsWith(word) && (at == 0 || !isRegular(text[at - 1]))
        && (after >= text.size() || !isRegular(text[after]));
}

} // namespace

Objects::Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work)
    : m_pdf(pdf)
    , m_bounds(bounds)
    , m_budget(kReadsPerByte * pdf.size() + kReadableFloor, work)
{
    m_header = std::max<qsizetype>(pdf.first(std::min(pdf.size(), kFurthestHeader)).indexOf("%PDF-"), 0);
    CrossReference::find(*this);
}

void Objects::locate(qint64 number, const Location& location)
{
    const auto known = m_locations.constFind(number);
    if (known != m_locations.cend()) {
        // What was found through the row it replaces is found again.
        m_resolved.clear();
        m_written.remove(number);
    }
    m_locations.insert(number, location);
    if (m_locations.size() > kMostObjects)
        m_budget.spend();
}

void Objects::forgetLocations()
{
    m_locations.clear();
    m_root.reset();
    m_written.clear();
    m_packed.clear();
    m_streams.clear();
    m_streamOfObject.clear();
    m_resolved.clear();
    m_endSearchFrom = -1;
    m_endFound = -1;
}

std::optional<qsizetype> Objects::valueAt(qsizetype at, qint64 number)
{
    if (at < 0 || at >= m_pdf.size())
        return std::nullopt;
    Reader reader(m_pdf, at, &m_budget);
    const std::optional<qint64> found = wholeNumber(reader.word());
    const std::optional<qint64> generation = wholeNumber(reader.word());
    if (!found || !generation || *found != number || reader.word() != "obj" || beyondBounds())
        return std::nullopt;
    return reader.at();
}

std::optional<QByteArrayView> Objects::text(qint64 number)
{
    if (const auto known = m_written.constFind(number); known != m_written.cend())
        return m_pdf.sliced(*known);
    const auto location = m_locations.constFind(number);
    if (location == m_locations.cend() || beyondBounds())
        return std::nullopt;
    if (location->kind == Location::Kind::written) {
        const std::optional<qsizetype> value = valueAt(location->at, number);
        if (!value)
            return std::nullopt;
        m_written.insert(number, *value);
        return m_pdf.sliced(*value);
    }
    // Packed: its object stream is unpacked the first time one of its objects is asked for.
    const qsizetype stream = streamOf(location->stream);
    if (stream < 0 || m_unpacking.contains(stream) || (!m_packed.contains(stream) && !unpack(stream)))
        return std::nullopt;
    const auto unpacked = m_packed.constFind(stream);
    if (unpacked == m_packed.cend())
        return std::nullopt;
    const auto at = unpacked->at.constFind(number);
    if (at == unpacked->at.cend())
        return std::nullopt;
    return QByteArrayView(unpacked->text).sliced(*at);
}

void Objects::findStreams()
{
    // In the order they are written, so that the search for each one's end goes on from the last.
    std::vector<std::pair<qsizetype, qint64>> written;
    for (auto at = m_locations.cbegin(); at != m_locations.cend(); ++at) {
        if (at->kind == Location::Kind::written)
            written.push_back({ at->at, at.key() });
    }
    std::sort(written.begin(), written.end());
    for (const auto& [at, number] : written) {
        if (beyondBounds())
            return;
        if (const std::optional<QByteArrayView> value = text(number))
            findStream(value->data() - m_pdf.data(), number);
    }
    for (Stream& stream : m_streams) {
        if (beyondBounds())
            return;
        stream.end = dataEnd(stream);
    }
}

Objects::Table& Objects::tableOf(QByteArrayView text)
{
    if (const auto known = m_tables.find(text.data()); known != m_tables.end())
        return *known;
    QList<std::pair<QByteArrayView, QByteArrayView>> entries;
    Reader(text, 0, &m_budget).value(entries);
    table(text, entries);
    return m_tables[text.data()];
}

void Objects::table(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries)
{
    const qsizetype first = qsizetype(m_entries.size());
    for (const auto& [key, value] : entries) {
        m_entries.push_back({ quint32(key.data() - text.data()), quint32(key.size()),
            quint32(value.data() - text.data()), quint32(value.size()) });
    }
    m_tables.insert(text.data(), { first, qsizetype(m_entries.size()) - first, -1 });
}

qsizetype Objects::standing(Table& table, QByteArrayView text, QByteArrayView key)
{
    if (table.index < 0 && table.count > kLookedThroughUpTo) {
        // Looked up by key from now on: each key once, the last of one written twice standing.
        QHash<QByteArray, qsizetype> index;
        index.reserve(table.count);
        for (qsizetype at = table.first; at < table.first + table.count; ++at) {
            const Entry& entry = m_entries[size_t(at)];
            index.insert(PDFCharacters::decodedName(text.sliced(entry.key, entry.keySize)), at);
        }
        m_budget.work().spend(8 * table.count);
        m_indexes.push_back(std::move(index));
        table.index = qsizetype(m_indexes.size()) - 1;
    }
    if (table.index >= 0) {
        m_budget.work().spend(1);
        return m_indexes[size_t(table.index)].value(key.toByteArray(), -1);
    }
    m_budget.work().spend(table.count);
    for (qsizetype at = table.first + table.count - 1; at >= table.first; --at) {
        const Entry& entry = m_entries[size_t(at)];
        if (isName(text.sliced(entry.key, entry.keySize), key))
            return at;
    }
    return -1;
}

std::optional<QByteArrayView> Objects::written(const Value& value, QByteArrayView key)
{
    const std::optional<Value> dictionary = resolved(value);
    if (!dictionary || dictionary->kind != Value::Kind::dictionary || beyondBounds())
        return std::nullopt;
    const QByteArrayView text = dictionary->text;
    const qsizetype at = standing(tableOf(text), text, key);
    if (at < 0)
        return std::nullopt;
    const Entry& entry = m_entries[size_t(at)];
    return text.sliced(entry.value, entry.valueSize);
}

std::optional<Reader> Objects::member(const Value& value, QByteArrayView key)
{
    const std::optional<QByteArrayView> found = written(value, key);
    if (!found || beyondBounds())
        return std::nullopt;
    return Reader(*found, 0, &m_budget);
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

std::optional<Value> Objects::resolved(const Value& value)
{
    if (value.kind != Value::Kind::reference)
        return value;
    if (const auto known = m_resolved.constFind(value.number); known != m_resolved.cend())
        return *known;
    Value current = value;
    for (int hop = 0; current.kind == Value::Kind::reference && !beyondBounds(); ++hop) {
        const std::optional<QByteArrayView> object = hop < kMostHops ? text(current.number) : std::nullopt;
        if (!object)
            return std::nullopt;
        std::optional<Value> next = Reader(*object, 0, &m_budget).value();
        if (!next)
            return std::nullopt;
        current = std::move(*next);
    }
    if (beyondBounds())
        return std::nullopt;
    m_resolved.insert(value.number, current);
    return current;
}

std::optional<Value> Objects::memberValue(const Value& value, QByteArrayView key)
{
    const std::optional<QByteArrayView> found = written(value, key);
    return found ? resolved(valueOf(*found)) : std::nullopt;
}

QList<Value> Objects::listed(const Value& value)
{
    const std::optional<Value> whole = resolved(value);
    if (!whole)
        return {};
    if (whole->kind != Value::Kind::list)
        return { *whole };
    QList<Value> found;
    Reader reader(whole->text, 1, &m_budget);
    while (!reader.take("]") && !beyondBounds()) {
        const std::optional<Value> element = reader.value();
        if (!element)
            break;
        if (std::optional<Value> target = resolved(*element))
            found.append(std::move(*target));
    }
    return found;
}

QList<std::pair<QByteArrayView, QByteArrayView>> Objects::entries(const Value& value)
{
    QList<std::pair<QByteArrayView, QByteArrayView>> found;
    const std::optional<Value> dictionary = resolved(value);
    if (!dictionary || dictionary->kind != Value::Kind::dictionary || beyondBounds())
        return found;
    const QByteArrayView text = dictionary->text;
    const Table& table = tableOf(text);
    m_budget.work().spend(table.count);
    for (qsizetype at = table.first; at < table.first + table.count; ++at) {
        const Entry& entry = m_entries[size_t(at)];
        found.append({ text.sliced(entry.key, entry.keySize), text.sliced(entry.value, entry.valueSize) });
    }
    return found;
}

Value Objects::dictionary(const Stream& stream) const
{
    return Value { Value::Kind::dictionary, m_pdf.sliced(stream.dictionary, stream.dictionaryEnd - stream.dictionary),
        -1, {} };
}

void Objects::findStream(qsizetype at, qint64 number)
{
    // Each object's dictionary goes into the table as it is read here, so that none is read again
    // for what it holds.
    Reader reader(m_pdf, at, &m_budget);
    QList<std::pair<QByteArrayView, QByteArrayView>> entries;
    const std::optional<Value> head = reader.value(entries);
    if (head && head->kind == Value::Kind::dictionary && !m_tables.contains(head->text.data()))
        table(head->text, entries);
    if (!head || head->kind != Value::Kind::dictionary || reader.word() != "stream")
        return;
    // The data begins on the line after the keyword, whatever stands after it on its own line.
    qsizetype data = reader.at();
    const qsizetype keywordEnd = data;
    while (data < m_pdf.size() && m_pdf[data] != '\n' && m_pdf[data] != '\r')
        ++data;
    if (data < m_pdf.size() && m_pdf[data] == '\r')
        ++data;
    if (data < m_pdf.size() && m_pdf[data] == '\n')
        ++data;
    m_budget.charge(data - keywordEnd);
    Stream stream;
    stream.number = number;
    stream.dictionary = head->text.data() - m_pdf.data();
    stream.dictionaryEnd = stream.dictionary + head->text.size();
    stream.data = data;
    stream.end = endKeyword(data);
    m_streamOfObject.insert(number, qsizetype(m_streams.size()));
    m_streams.push_back(stream);
}

qsizetype Objects::endKeyword(qsizetype from)
{
    if (m_endSearchFrom >= 0 && from >= m_endSearchFrom && (m_endFound < 0 || from <= m_endFound))
        return m_endFound < 0 ? m_pdf.size() : m_endFound;
    m_endSearchFrom = from;
    m_endFound = -1;
    for (qsizetype at = BoundedPDF::indexOf(m_pdf, "end", from, m_budget.work()); at >= 0;
         at = BoundedPDF::indexOf(m_pdf, "end", at + 3, m_budget.work())) {
        if (wordAt(m_pdf, at, "endstream") || wordAt(m_pdf, at, "endobj")) {
            m_endFound = at;
            break;
        }
    }
    return m_endFound < 0 ? m_pdf.size() : m_endFound;
}

qsizetype Objects::dataEnd(const Stream& stream)
{
    qsizetype end = stream.end;
    const std::optional<Value> length = memberValue(dictionary(stream), "Length");
    const std::optional<qint64> bytes = length ? wholeNumber(length->text.trimmed()) : std::nullopt;
    if (bytes && *bytes > 0 && *bytes <= m_pdf.size() - stream.data)
        end = std::max(end, stream.data + qsizetype(*bytes));
    return end;
}

bool Objects::unpack(qsizetype index)
{
    if (m_packed.contains(index) || m_unpacking.contains(index))
        return !beyondBounds();
    const Stream stream = m_streams[size_t(index)];
    const Value head = dictionary(stream);
    const std::optional<Value> type = memberValue(head, "Type");
    if (!type || type->kind != Value::Kind::name || type->name != "ObjStm")
        return !beyondBounds();
    // While it is unpacked, what its own dictionary leads to inside it is not found.
    m_unpacking.insert(index);
    const StreamFilters::Named filters = StreamLayers::of(*this, head);
    const std::optional<Value> count = memberValue(head, "N");
    const std::optional<Value> first = memberValue(head, "First");
    const qint64 packed = count ? wholeNumber(count->text.trimmed()).value_or(-1) : -1;
    const qint64 start = first ? wholeNumber(first->text.trimmed()).value_or(-1) : -1;
    const QByteArrayView data = m_pdf.sliced(stream.data, stream.end - stream.data);
    m_unpacking.remove(index);
    Unpacked& unpacked = m_packed[index];
    if (filters.tooMany || beyondBounds()) {
        m_budget.spend();
        return false;
    }
    const bool objects = filters.all && packed >= 0 && start >= 0;
    if (filters.filters.isEmpty()) {
        // Written as it is: its objects are read where they stand.
        if (objects) {
            unpacked.text = QByteArray::fromRawData(data.data(), data.size());
            indexPacked(unpacked, packed, start);
        }
        return !beyondBounds();
    }
    // Only the filters the PDF library takes, every one of them undone here with its predictor,
    // give objects to unpack; any other is measured.
    const bool keep = objects && m_inflated < m_bounds.objectStreamBytes;
    StreamFilters::Decoder decoder(work());
    StreamFilters::Decoding decoding
        = decoder.decode(data, filters, { m_bounds.largestObjectStream, m_bounds.objectStreamBytes - m_inflated },
            keep ? StreamFilters::Keep::data : StreamFilters::Keep::nothing);
    m_inflated += decoding.given;
    if (decoding.ending == StreamFilters::Ending::tooLarge || decoding.ending == StreamFilters::Ending::workEnded) {
        m_budget.spend();
        return false;
    }
    if (keep && decoding.ending == StreamFilters::Ending::whole) {
        unpacked.text = std::move(decoding.data);
        indexPacked(unpacked, packed, start);
    }
    return !beyondBounds();
}

QList<qint64> Objects::packedIn(qsizetype index) const
{
    const auto unpacked = m_packed.constFind(index);
    return unpacked == m_packed.cend() ? QList<qint64>() : unpacked->order;
}

// Where each object an object stream holds begins: its numbers and their offsets first, then the
// objects from `start` on.
void Objects::indexPacked(Unpacked& unpacked, qint64 count, qint64 start)
{
    m_budget.add(kReadsPerByte * unpacked.text.size());
    const QByteArrayView text(unpacked.text);
    Reader pairs(text, 0, &m_budget);
    for (qint64 i = 0; i < count && !beyondBounds(); ++i) {
        const std::optional<qint64> number = wholeNumber(pairs.word());
        const std::optional<qint64> offset = wholeNumber(pairs.word());
        if (!number || !offset || start + *offset >= text.size())
            break;
        unpacked.at.insert(*number, qsizetype(start + *offset));
        unpacked.order.append(*number);
        if (unpacked.order.size() > kMostObjects)
            m_budget.spend();
    }
}

} // namespace PDFObjects

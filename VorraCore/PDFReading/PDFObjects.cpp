#include "PDFObjects.h"
#include "PDFCharacters.h"

#include "StreamFilters.h"

#include <algorithm>

namespace PDFObjects {

namespace {

using PDFCharacters::isDigit;
using PDFCharacters::isRegular;
using PDFCharacters::isWhite;
using PDFCharacters::wholeNumber;

// More objects than any receipt holds: a file of more is beyond bounds rather than indexed here, in
// the program's own memory.
constexpr qsizetype kMostObjects = 250'000;
// How many times over the file, and what its object streams inflate to, may be read: each object's
// value is read once as the objects are indexed, each dictionary into the table as it is (those
// written inside another, the first time they are asked for), and the dictionaries of streams once
// more for the keys that say how their data is read, so that any file is read about twice, whatever
// its parts share. Only objects that run on into one another are read more: a file written to be
// read over and over. A small file may be read this much besides.
constexpr qint64 kReadsPerByte = 6;
constexpr qint64 kReadableFloor = 64 * 1024;
// The work of indexing an object besides the bytes looked through to find it.
constexpr qint64 kObjectIndexed = 32;
// References that lead to references: the PDF library follows a chain only so far.
constexpr int kMostHops = 32;
// How far back a comment is looked for on the line before an object's "obj".
constexpr qsizetype kLongestHeaderLine = 4096;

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
    for (qsizetype at = BoundedPDF::indexOf(pdf, "obj", 0, work); at >= 0 && !beyondBounds();
         at = BoundedPDF::indexOf(pdf, "obj", at + 3, work)) {
        // Each found is looked at and indexed, the words before it read back.
        work.spend(kObjectIndexed);
        if (!wordAt(pdf, at, "obj"))
            continue;
        const std::optional<qint64> number = numberBefore(at);
        if (number)
            m_direct.insert(*number, at + 3);
        findStream(at + 3, number);
        if (m_direct.size() > kMostObjects || qsizetype(m_streams.size()) > kMostObjects)
            m_budget.spend();
    }
    unpackObjectStreams();
    settleEnds();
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
    if (const auto found = m_packed.constFind(number); found != m_packed.cend())
        return QByteArrayView(m_unpacked[size_t(found->stream)]).sliced(found->at);
    return std::nullopt;
}

std::pair<qsizetype, qsizetype> Objects::tableOf(QByteArrayView text)
{
    if (const auto known = m_tables.constFind(text.data()); known != m_tables.cend())
        return *known;
    QList<std::pair<QByteArrayView, QByteArrayView>> entries;
    Reader(text, 0, &m_budget).value(entries);
    table(text, entries);
    return m_tables.value(text.data());
}

void Objects::table(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries)
{
    const qsizetype first = qsizetype(m_entries.size());
    for (const auto& [key, value] : entries) {
        m_entries.push_back({ quint32(key.data() - text.data()), quint32(key.size()),
            quint32(value.data() - text.data()), quint32(value.size()) });
    }
    m_tables.insert(text.data(), { first, qsizetype(m_entries.size()) - first });
}

QList<qsizetype> Objects::keysOf(const Stream& stream, StreamKey key) const
{
    QList<qsizetype> found;
    for (qsizetype at = stream.firstKey; at < stream.firstKey + stream.keyCount; ++at) {
        if (m_streamKeys[size_t(at)].key == key)
            found.append(m_streamKeys[size_t(at)].at);
    }
    return found;
}

std::optional<QByteArrayView> Objects::written(const Value& value, QByteArrayView key)
{
    const std::optional<Value> dictionary = resolved(value);
    if (!dictionary || dictionary->kind != Value::Kind::dictionary || beyondBounds())
        return std::nullopt;
    const QByteArrayView text = dictionary->text;
    const auto [first, count] = tableOf(text);
    m_budget.work().spend(count);
    // Of a key written twice, the last stands.
    for (qsizetype at = first + count - 1; at >= first; --at) {
        const Entry& entry = m_entries[size_t(at)];
        if (isName(text.sliced(entry.key, entry.keySize), key))
            return text.sliced(entry.value, entry.valueSize);
    }
    return std::nullopt;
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
    const auto [first, count] = tableOf(text);
    m_budget.work().spend(count);
    for (qsizetype at = first; at < first + count; ++at) {
        const Entry& entry = m_entries[size_t(at)];
        found.append({ text.sliced(entry.key, entry.keySize), text.sliced(entry.value, entry.valueSize) });
    }
    return found;
}

std::optional<Value> Objects::dictionary(const Stream& stream)
{
    return Value { Value::Kind::dictionary, m_pdf.sliced(stream.dictionary, stream.dictionaryEnd - stream.dictionary),
        -1, {} };
}

QList<StreamFilters::Named> Objects::filters(const Stream& stream)
{
    using StreamFilters::Filter;
    // The /Filter the PDF library takes first, then any other written in the dictionary.
    const Value head = *dictionary(stream);
    QList<qsizetype> filtersAt;
    if (const std::optional<QByteArrayView> top = written(head, "Filter"))
        filtersAt.append(top->data() - m_pdf.data());
    for (const qsizetype at : keysOf(stream, StreamKey::filter)) {
        if (!filtersAt.contains(at))
            filtersAt.append(at);
    }
    // LZW's early change as the library reads it, and the other way too where one is written that is
    // not plain: anywhere else in the dictionary, or not 1.
    bool changeWrittenOtherwise = false;
    for (const qsizetype at : keysOf(stream, StreamKey::earlyChange)) {
        const std::optional<Value> change = Reader(m_pdf, at, &m_budget).value();
        const std::optional<Value> value = change ? resolved(*change) : std::nullopt;
        changeWrittenOtherwise = changeWrittenOtherwise || !value || value->text.trimmed() != "1";
    }
    // The parameters the library takes: a dictionary for a filter named alone, a list of them, one
    // for each filter, for a list of filters.
    const std::optional<QByteArrayView> writtenParameters = written(head, "DecodeParms");
    const std::optional<Value> decodeParameters
        = writtenParameters ? resolved(valueOf(*writtenParameters)) : std::nullopt;
    // With none written, the data is as it stands in the file.
    if (filtersAt.isEmpty())
        return { StreamFilters::Named() };
    QList<StreamFilters::Named> found;
    for (const qsizetype at : std::as_const(filtersAt)) {
        const std::optional<Value> filter = Reader(m_pdf, at, &m_budget).value();
        if (!filter)
            continue;
        const std::optional<Value> filterValue = resolved(*filter);
        const bool aList = filterValue && filterValue->kind == Value::Kind::list;
        // The parameters of each filter, as far as any are given.
        QList<std::optional<Value>> parametersOf;
        if (decodeParameters && decodeParameters->kind == Value::Kind::dictionary && !aList)
            parametersOf = { decodeParameters };
        if (decodeParameters && decodeParameters->kind == Value::Kind::list && aList) {
            for (const Value& ofOne : elements(*decodeParameters)) {
                std::optional<Value> dictionary = resolved(ofOne);
                parametersOf.append(
                    dictionary && dictionary->kind == Value::Kind::dictionary ? dictionary : std::nullopt);
            }
        }
        StreamFilters::Named named;
        for (const std::optional<Value>& ofOne : std::as_const(parametersOf))
            named.predictors.append(ofOne ? predictorOf(*ofOne) : StreamFilters::Predictor());
        const QList<Value> names = listed(*filter);
        named.tooMany = names.size() > StreamFilters::kMostFilters;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Value& name = names[i];
            std::optional<Filter> known
                = name.kind == Value::Kind::name ? StreamFilters::filterNamed(name.name) : std::nullopt;
            // A last filter the library undoes no data with (/Crypt, a picture's) it passes over, reading
            // what the filters before it give; with any other before the last, it reads nothing.
            if (!known) {
                named.all = i == names.size() - 1;
                break;
            }
            const std::optional<Value> ofThis = parametersOf.value(i);
            if (*known == Filter::lzw && ofThis && integerOf(*ofThis, "EarlyChange", 1) == 0)
                known = Filter::lzwLate;
            named.filters.append(*known);
        }
        found.append(named);
        const bool lzw = named.filters.contains(Filter::lzw) || named.filters.contains(Filter::lzwLate);
        if (changeWrittenOtherwise && lzw) {
            for (Filter& layer : named.filters) {
                if (layer == Filter::lzw || layer == Filter::lzwLate)
                    layer = layer == Filter::lzw ? Filter::lzwLate : Filter::lzw;
            }
            found.append(named);
        }
    }
    return found;
}

qint64 Objects::integerOf(const Value& parameters, QByteArrayView key, qint64 unwritten)
{
    const std::optional<Value> value = memberValue(parameters, key);
    if (!value) {
        // Written, but leading nowhere, it is no number.
        return written(parameters, key) ? 0 : unwritten;
    }
    if (value->kind != Value::Kind::other)
        return 0;
    const QByteArrayView word = value->text.trimmed();
    return word == "true" ? 1 : PDFCharacters::integerOf(word);
}

StreamFilters::Predictor Objects::predictorOf(const Value& parameters)
{
    return StreamFilters::Predictor::of(integerOf(parameters, "Predictor", 0), integerOf(parameters, "Colors", 1),
        integerOf(parameters, "BitsPerComponent", 8), integerOf(parameters, "Columns", 1));
}

// The number of an object whose "obj" keyword lies at `at` ("12 0 obj"), comments between its words
// as the PDF library allows them.
std::optional<qint64> Objects::numberBefore(qsizetype at)
{
    qsizetype from = at;
    std::optional<qint64> number;
    for (int word = 0; word < 2; ++word) { // the generation, then the number
        const qsizetype end = from;
        from = backOverWhite(from);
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

qsizetype Objects::backOverWhite(qsizetype at)
{
    while (true) {
        bool lineBroken = false;
        while (at > 0 && isWhite(m_pdf[at - 1])) {
            lineBroken = lineBroken || m_pdf[at - 1] == '\n' || m_pdf[at - 1] == '\r';
            --at;
        }
        if (!lineBroken || at == 0)
            return at;
        // The line before may end in a comment: it runs from its line's first "%".
        qsizetype lineStart = at;
        while (lineStart > 0 && at - lineStart < kLongestHeaderLine && m_pdf[lineStart - 1] != '\n'
            && m_pdf[lineStart - 1] != '\r')
            --lineStart;
        m_budget.work().spend(at - lineStart);
        const qsizetype comment = m_pdf.first(at).indexOf('%', lineStart);
        if (comment < 0)
            return at;
        at = comment;
    }
}

void Objects::findStream(qsizetype at, std::optional<qint64> number)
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
    stream.number = number.value_or(-1);
    stream.dictionary = head->text.data() - m_pdf.data();
    stream.dictionaryEnd = stream.dictionary + head->text.size();
    stream.data = data;
    stream.end = endKeyword(data);
    stream.firstKey = qsizetype(m_streamKeys.size());
    Reader keys(head->text, 0, &m_budget);
    for (const auto& [key, valueAt] : keys.keysThroughout({ "Length", "Filter", "EarlyChange" }))
        m_streamKeys.push_back({ StreamKey(key), stream.dictionary + valueAt });
    stream.keyCount = qsizetype(m_streamKeys.size()) - stream.firstKey;
    if (number)
        m_streamOfObject.insert(*number, qsizetype(m_streams.size()));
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
    for (const qsizetype at : keysOf(stream, StreamKey::length)) {
        const std::optional<Value> given = Reader(m_pdf, at, &m_budget).value();
        const std::optional<Value> length = given ? resolved(*given) : std::nullopt;
        const std::optional<qint64> bytes = length ? wholeNumber(length->text.trimmed()) : std::nullopt;
        if (bytes && *bytes > 0 && *bytes <= m_pdf.size() - stream.data)
            end = std::max(end, stream.data + qsizetype(*bytes));
    }
    return end;
}

void Objects::settleEnds()
{
    for (Stream& stream : m_streams) {
        if (beyondBounds())
            return;
        stream.end = dataEnd(stream);
    }
}

// Unpacks the file's object streams, each within bounds of memory: one whose dictionary refers to an
// object not found yet, itself or through what it refers to (its filters, their parameters, its
// length, its type), waits until the others are unpacked, as the PDF library finds every packed
// object wherever it is packed; once none is unpacked in a round, the rest are unpacked with what they
// refer to that is not found taken as absent. Every chain of filters a stream may be read through is
// undone, and every layer of every one counts, also when its objects cannot be unpacked: the library
// inflates them all the same.
void Objects::unpackObjectStreams()
{
    StreamFilters::Decoder decoder(m_budget.work());
    std::vector<qsizetype> waiting(m_streams.size());
    for (size_t i = 0; i < waiting.size(); ++i)
        waiting[i] = qsizetype(i);
    bool last = false;
    while (!waiting.empty() && !beyondBounds()) {
        std::vector<qsizetype> still;
        for (const qsizetype index : waiting) {
            if (beyondBounds())
                return;
            if (!unpack(decoder, index, last))
                still.push_back(index);
        }
        if (still.size() == waiting.size())
            last = true;
        waiting = std::move(still);
    }
}

bool Objects::refersToUnfound(const Value& value)
{
    const QList<qint64> referred = Reader(value.text, 0, &m_budget).everyReference();
    // The objects not read before that the value leads to, each read once, with the objects it
    // refers to.
    QHash<qint64, QList<qint64>> read;
    std::vector<qint64> toRead(referred.cbegin(), referred.cend());
    while (!toRead.empty() && !beyondBounds()) {
        const qint64 number = toRead.back();
        toRead.pop_back();
        if (read.contains(number) || m_leadingToFound.contains(number) || m_leadingToUnfound.contains(number))
            continue;
        const std::optional<QByteArrayView> object = text(number);
        if (!object) {
            m_leadingToUnfound.insert(number);
            continue;
        }
        const QList<qint64> ahead = Reader(*object, 0, &m_budget).everyReference();
        toRead.insert(toRead.end(), ahead.cbegin(), ahead.cend());
        read.insert(number, ahead);
    }
    // Nothing is learnt from a walk the budget cut short.
    if (beyondBounds())
        return false;
    // Back from each object that leads to one not found, through those that refer to it.
    QHash<qint64, QList<qint64>> referrers;
    std::vector<qint64> leading;
    for (auto at = read.cbegin(); at != read.cend(); ++at) {
        for (const qint64 ahead : at.value()) {
            referrers[ahead].append(at.key());
            if (m_leadingToUnfound.contains(ahead))
                leading.push_back(at.key());
        }
    }
    while (!leading.empty()) {
        const qint64 number = leading.back();
        leading.pop_back();
        if (m_leadingToUnfound.contains(number))
            continue;
        m_leadingToUnfound.insert(number);
        const QList<qint64> before = referrers.value(number);
        leading.insert(leading.end(), before.cbegin(), before.cend());
    }
    for (auto at = read.cbegin(); at != read.cend(); ++at) {
        if (!m_leadingToUnfound.contains(at.key()))
            m_leadingToFound.insert(at.key());
    }
    return std::any_of(
        referred.cbegin(), referred.cend(), [this](qint64 number) { return m_leadingToUnfound.contains(number); });
}

void Objects::forgetWhatLeadsTo(qint64 number, bool replaced)
{
    // Objects that led to it as one not found may lead only to objects found now; any object read
    // may have led to the one replaced.
    if (replaced && m_leadingToFound.contains(number)) {
        m_leadingToFound.clear();
        m_leadingToUnfound.clear();
    } else if (m_leadingToUnfound.contains(number)) {
        m_leadingToUnfound.clear();
    }
}

bool Objects::unpack(StreamFilters::Decoder& decoder, qsizetype index, bool last)
{
    const Stream stream = m_streams[size_t(index)];
    const std::optional<Value> head = dictionary(stream);
    if (!head)
        return true;
    // A stream whose type is found, and is another, is no object stream whatever else its dictionary
    // refers to; one whose type is not found yet may be one.
    const std::optional<Value> type = memberValue(*head, "Type");
    const bool objectStream = type && type->kind == Value::Kind::name && type->name == "ObjStm";
    if (type && !objectStream)
        return true;
    if (!last && refersToUnfound(*head))
        return false; // read once the object streams still to come are unpacked
    if (!objectStream)
        return true;
    const qsizetype end = dataEnd(stream);
    const QList<StreamFilters::Named> chains = filters(stream);
    const std::optional<Value> count = memberValue(*head, "N");
    const std::optional<Value> first = memberValue(*head, "First");
    m_objectStreams.insert(index);
    const qint64 packed = count ? wholeNumber(count->text.trimmed()).value_or(-1) : -1;
    const qint64 start = first ? wholeNumber(first->text.trimmed()).value_or(-1) : -1;
    const QByteArrayView data = m_pdf.sliced(stream.data, end - stream.data);
    for (qsizetype chain = 0; chain < chains.size() && !beyondBounds(); ++chain) {
        const StreamFilters::Named& filters = chains[chain];
        if (filters.tooMany) {
            m_budget.spend();
            return true;
        }
        const bool objects = filters.all && packed >= 0 && start >= 0;
        if (filters.filters.isEmpty()) {
            // Written as it is: its objects are read where they stand.
            if (objects)
                indexPacked(QByteArray::fromRawData(data.data(), data.size()), packed, start, chain == 0);
            continue;
        }
        // Only the filters the PDF library takes, every one of them undone here with its predictor,
        // give objects to unpack; any other is measured.
        const bool unpack = objects && m_inflated < m_bounds.objectStreamBytes;
        StreamFilters::Decoding decoding
            = decoder.decode(data, filters, { m_bounds.largestObjectStream, m_bounds.objectStreamBytes - m_inflated },
                unpack ? StreamFilters::Keep::data : StreamFilters::Keep::nothing);
        m_inflated += decoding.given;
        if (decoding.ending == StreamFilters::Ending::tooLarge || decoding.ending == StreamFilters::Ending::workEnded) {
            m_budget.spend();
            return true;
        }
        // What the chain the library reads first gives stands over what another gives.
        if (unpack && decoding.ending == StreamFilters::Ending::whole)
            indexPacked(std::move(decoding.data), packed, start, chain == 0);
    }
    return true;
}

// Indexes the objects an object stream holds that are not written out on their own; those of a
// number found already in an object stream only when `over` says so.
void Objects::indexPacked(QByteArray unpacked, qint64 packed, qint64 start, bool over)
{
    m_budget.add(kReadsPerByte * unpacked.size());
    m_unpacked.push_back(std::move(unpacked));
    const QByteArrayView text(m_unpacked.back());
    Reader pairs(text, 0, &m_budget);
    for (qint64 i = 0; i < packed && !beyondBounds(); ++i) {
        const std::optional<qint64> number = wholeNumber(pairs.word());
        const std::optional<qint64> offset = wholeNumber(pairs.word());
        if (!number || !offset || start + *offset >= text.size())
            break;
        const bool found = m_packed.contains(*number);
        if (!m_direct.contains(*number) && (over || !found)) {
            m_packed.insert(*number, { qsizetype(m_unpacked.size() - 1), qsizetype(start + *offset) });
            forgetWhatLeadsTo(*number, found);
        }
        if (m_direct.size() + m_packed.size() > kMostObjects)
            m_budget.spend();
    }
}

} // namespace PDFObjects

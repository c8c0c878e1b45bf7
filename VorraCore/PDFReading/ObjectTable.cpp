/*
 * Answers questions about a PDF's objects by number: where an object's text lies, what a reference
 * leads to, what a dictionary holds under a key. Lookups build on one another, from text() to
 * resolved() to written(), on which member() and memberValue() rest. What they find is cached as
 * value positions, followed references and dictionary tables, which locate() and forgetLocations()
 * must drop when rows change. Results are views into the file or unpacked streams, and an absent
 * one may also mean a spent budget, which beyondBounds() tells.
 */
#include "ObjectTable.h"
#include "CrossReference.h"
#include "PDFCharacters.h"

#include <algorithm>
#include <functional>

namespace PDFObjects {

namespace {

using PDFCharacters::wholeNumber;

// What a small file may be read besides its share of readings.
constexpr qint64 kReadableFloor = 64 * 1024;
// References that lead to references: the PDF library follows a chain only so far.
constexpr int kMostHops = 32;
// A dictionary of more entries than this is looked up by its keys, each kept once; a smaller one is
// looked through, which costs no more than a few steps.
constexpr qsizetype kLookedThroughUpTo = 32;
// How far into the file its header may begin.
constexpr qsizetype kFurthestHeader = 1024;

} // namespace

// The budget grows with the file: one of 1,000,000 bytes may be read for 6 * 1,000,000 + 65,536 =
// 6,065,536 bytes.
Objects::Objects(QByteArrayView pdf, const Bounds& bounds, BoundedPDF::CheckWork& work)
    : m_pdf(pdf)
    , m_budget(kReadsPerByte * pdf.size() + kReadableFloor, work)
    , m_streams(*this)
    , m_objectStreams(*this, bounds)
{
    // indexOf gives -1 when there is no header, which max turns into 0, so offsets then count from
    // the file's first byte.
    m_header = std::max<qsizetype>(pdf.first(std::min(pdf.size(), kFurthestHeader)).indexOf("%PDF-"), 0);
    // Comes last because it is handed this object, whose members must all be constructed by then.
    CrossReference::find(*this);
}

void Objects::locate(qint64 number, const Location& location)
{
    const auto known = m_locations.constFind(number);
    if (known != m_locations.cend()) {
        // What was found through the row it replaces is found again.
        m_resolved.clear();
        // Only this number's position goes, but every followed reference had to: a chain kept
        // under another number may have passed through this one.
        m_written.remove(number);
    }
    // Replacing a row leaves the size as it was, so only distinct numbers count towards the most.
    m_locations.insert(number, location);
    if (m_locations.size() > kMostObjects)
        m_budget.spend();
}

void Objects::forgetLocations()
{
    m_locations.clear();
    m_root.reset();
    m_written.clear();
    m_objectStreams.clear();
    m_streams.clear();
    m_resolved.clear();
    // The dictionaries read from the object streams go with them: their text is freed, and another
    // dictionary may come to begin where one of them did. Those of the file itself stay as read.
    const auto inFile = [this](const char* text) {
        // std::less and std::greater_equal order any two pointers, where the built-in operators
        // promise nothing for pointers into different buffers.
        return std::greater_equal<const char*>()(text, m_pdf.data())
            && std::less<const char*>()(text, m_pdf.data() + m_pdf.size());
    };
    // m_entries and m_indexes are left whole, since the tables that stay refer to them by
    // position.
    m_tables.removeIf([&inFile](QHash<const char*, Table>::iterator table) { return !inFile(table.key()); });
}

std::optional<qsizetype> Objects::valueAt(qsizetype at, qint64 number)
{
    if (at < 0 || at >= m_pdf.size())
        return std::nullopt;
    Reader reader(m_pdf, at, &m_budget);
    // The words are taken in the order "12 0 obj". The generation need only be a whole number; it
    // is not compared with the row's.
    const std::optional<qint64> found = wholeNumber(reader.word());
    const std::optional<qint64> generation = wholeNumber(reader.word());
    if (!found || !generation || *found != number || reader.word() != "obj" || beyondBounds())
        return std::nullopt;
    return reader.at();
}

std::optional<QByteArrayView> Objects::text(qint64 number)
{
    // A position found before is answered even once the budget is spent, so callers check
    // beyondBounds() themselves. The view runs on to the end of the file, not just to the end of
    // the value.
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
    return stream < 0 ? std::nullopt : m_objectStreams.text(stream, number);
}

Objects::Table& Objects::tableOf(QByteArrayView text)
{
    if (const auto known = m_tables.find(text.data()); known != m_tables.end())
        return *known;
    QList<std::pair<QByteArrayView, QByteArrayView>> entries;
    Reader(text, 0, &m_budget).value(entries);
    noteDictionary(text, entries);
    // Looked up again because noteDictionary() has just inserted it. The reference holds only
    // until the next insertion into m_tables, which may move its contents.
    return m_tables[text.data()];
}

void Objects::noteDictionary(QByteArrayView text, const QList<std::pair<QByteArrayView, QByteArrayView>>& entries)
{
    if (m_tables.contains(text.data()))
        return;
    const qsizetype first = qsizetype(m_entries.size());
    for (const auto& [key, value] : entries) {
        // Kept as offsets from the dictionary's beginning: a key 3 bytes in and 4 long, with its
        // value at 8 and 5 long, becomes { 3, 4, 8, 5 }. Keys and values must therefore be views
        // into `text` itself.
        m_entries.push_back({ quint32(key.data() - text.data()), quint32(key.size()),
            quint32(value.data() - text.data()), quint32(value.size()) });
    }
    // One dictionary's entries lie side by side, so a start and a count find them; -1 says no
    // index has been built.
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
            // Filed under the decoded name, so a key written "Cont#65nts" is found as "Contents".
            // Going forward, insert() replaces the earlier position of a repeated key.
            index.insert(PDFCharacters::decodedName(text.sliced(entry.key, entry.keySize)), at);
        }
        // Building costs 8 for each entry, once, and each look after that costs 1: for 100
        // entries, 800 and then 1 a time, against 100 for every look through them.
        m_budget.work().spend(8 * table.count);
        m_indexes.push_back(std::move(index));
        table.index = qsizetype(m_indexes.size()) - 1;
    }
    if (table.index >= 0) {
        m_budget.work().spend(1);
        return m_indexes[size_t(table.index)].value(key.toByteArray(), -1);
    }
    m_budget.work().spend(table.count);
    // Goes backwards so that the first match is the last one written, the same entry the index
    // would give.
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
    // The table reference stays good through standing(), which adds to m_indexes but never to
    // m_tables.
    const qsizetype at = standing(tableOf(text), text, key);
    if (at < 0)
        return std::nullopt;
    const Entry& entry = m_entries[size_t(at)];
    return text.sliced(entry.value, entry.valueSize);
}

std::optional<Reader> Objects::member(const Value& value, QByteArrayView key)
{
    const std::optional<QByteArrayView> found = written(value, key);
    // Checked again since reading the dictionary into the table may itself have spent the budget.
    if (!found || beyondBounds())
        return std::nullopt;
    return Reader(*found, 0, &m_budget);
}

// The reader is taken by value, so the caller's own does not move on. Only one reference is
// followed here, unlike in resolved(): an object that is itself a reference gives an empty reader.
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
    // At most 32 objects are read, so a reference that leads back to itself ends as absent instead
    // of looping.
    for (int hop = 0; current.kind == Value::Kind::reference && !beyondBounds(); ++hop) {
        const std::optional<QByteArrayView> object = hop < kMostHops ? text(current.number) : std::nullopt;
        if (!object)
            return std::nullopt;
        std::optional<Value> next = Reader(*object, 0, &m_budget).value();
        if (!next)
            return std::nullopt;
        current = std::move(*next);
    }
    // The loop also stops when the budget runs out, with `current` perhaps still a reference; that
    // must not be kept as an answer.
    if (beyondBounds())
        return std::nullopt;
    // Kept under the number asked for alone: with 5 leading to 7 and 7 to a dictionary, 5 is
    // remembered and 7 is not. Failures are not remembered.
    m_resolved.insert(value.number, current);
    return current;
}

std::optional<Value> Objects::memberValue(const Value& value, QByteArrayView key)
{
    const std::optional<QByteArrayView> found = written(value, key);
    // A key whose reference leads nowhere gives the same result as a missing key.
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
    // Starts at 1 to step over the list's own "[".
    Reader reader(whole->text, 1, &m_budget);
    while (!reader.take("]") && !beyondBounds()) {
        const std::optional<Value> element = reader.value();
        if (!element)
            break;
        // Elements that lead nowhere are left out, so positions may shift: of three with the
        // second missing, the third comes back at index 1.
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
    // Gives every entry, a repeated key as often as it was written, where written() gives only the
    // last.
    for (qsizetype at = table.first; at < table.first + table.count; ++at) {
        const Entry& entry = m_entries[size_t(at)];
        found.append({ text.sliced(entry.key, entry.keySize), text.sliced(entry.value, entry.valueSize) });
    }
    return found;
}

// Built from the stream's recorded positions without reading or spending anything. The text begins
// at the same address each time, so tableOf() finds the same table for it.
Value Objects::dictionary(const Stream& stream) const
{
    return Value { Value::Kind::dictionary, m_pdf.sliced(stream.dictionary, stream.dictionaryEnd - stream.dictionary),
        -1, {} };
}

} // namespace PDFObjects

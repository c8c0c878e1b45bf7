#include "CrossReference.h"
#include "PDFCharacters.h"
#include "PDFObjects.h"
#include "StreamLayers.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace CrossReference {

namespace {

using PDFCharacters::isDigit;
using PDFCharacters::isRegular;
using PDFCharacters::isWhite;
using PDFCharacters::wholeNumber;
using PDFObjects::Location;
using PDFObjects::Objects;
using PDFObjects::Reader;
using PDFObjects::Value;

// How far back from the file's end its last "startxref" is looked for.
constexpr qsizetype kStartWithin = 4096;
// The most rows a section may give, as the library takes them.
constexpr qint64 kMostRows = 1'048'576;
// A row of a table: ten digits of offset, five of generation, its kind and two bytes of line end.
constexpr qsizetype kRowBytes = 20;

// One section of the cross-reference: its rows, the objects it frees, its trailer (a table's
// dictionary after it, or a stream's own), and the section it names before it.
struct Section {
    std::vector<std::pair<qint64, Location>> rows;
    std::vector<qint64> freed;
    std::optional<Value> trailer;
    // The stream a table names beside it, its rows read before the table's, which stand over them.
    std::vector<std::pair<qint64, Location>> besideRows;
};

// A number written directly, as the library reads the cross-reference's numbers; absent when none.
std::optional<qint64> directNumber(Objects& objects, const Value& dictionary, QByteArrayView key)
{
    const std::optional<QByteArrayView> written = objects.written(dictionary, key);
    const Value value = written ? PDFObjects::valueOf(*written) : Value();
    if (!written || value.kind != Value::Kind::other)
        return std::nullopt;
    const QByteArrayView word = value.text.trimmed();
    if (word.isEmpty() || !(isDigit(word[0]) || word[0] == '-' || word[0] == '+'))
        return std::nullopt;
    return PDFCharacters::integerOf(word);
}

// Whether `word` stands in `text` at `at` as a word of its own.
bool wordAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    const qsizetype after = at + word.size();
    return at >= 0 && text.sliced(at).startsWith(word) && (at == 0 || !isRegular(text[at - 1]))
        && (after >= text.size() || !isRegular(text[after]));
}

// Where the last "startxref" near the end leads.
std::optional<qsizetype> lastStart(Objects& objects)
{
    const QByteArrayView pdf = objects.pdf();
    const qsizetype from = std::max<qsizetype>(objects.header(), pdf.size() - kStartWithin - 9);
    objects.work().spend(pdf.size() - from);
    qsizetype at = pdf.lastIndexOf("startxref");
    while (at >= from && !wordAt(pdf, at, "startxref"))
        at = at > 0 ? pdf.lastIndexOf("startxref", at - 1) : -1;
    if (at < from)
        return std::nullopt;
    Reader reader(pdf, at + 9, &objects.budget());
    const std::optional<qint64> offset = wholeNumber(reader.word());
    if (!offset || *offset < 9 || objects.header() + *offset >= pdf.size())
        return std::nullopt;
    return objects.header() + *offset;
}

// The leading digits of a row's field, as the library reads them.
qint64 fieldNumber(QByteArrayView field)
{
    qint64 number = 0;
    for (qsizetype i = 0; i < field.size() && isDigit(field[i]) && number < (qint64(1) << 48); ++i)
        number = number * 10 + (field[i] - '0');
    return number;
}

// The table of rows at `at` ("xref", then runs of rows each after its first number and count) and
// the trailer after it; absent when it is none.
std::optional<Section> tableAt(Objects& objects, qsizetype at)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    if (reader.word() != "xref")
        return std::nullopt;
    Section section;
    while (!objects.beyondBounds()) {
        Reader ahead = reader;
        const QByteArrayView word = ahead.word();
        if (word.isEmpty() && ahead.at() >= pdf.size())
            return std::nullopt;
        const std::optional<qint64> first = wholeNumber(word);
        if (!first)
            break;
        const qint64 count = PDFCharacters::integerOf(ahead.word());
        qsizetype rows = ahead.at();
        while (rows < pdf.size() && isWhite(pdf[rows]))
            ++rows;
        if (count < 0 || count > kMostRows || qint64(section.rows.size()) + count > kMostRows
            || count * kRowBytes > pdf.size() - rows)
            return std::nullopt;
        objects.budget().charge(count * kRowBytes);
        for (qint64 i = 0; i < count; ++i) {
            const QByteArrayView row = pdf.sliced(rows + i * kRowBytes, kRowBytes);
            if (row[17] == 'f') {
                if (fieldNumber(row.sliced(11)) > 0)
                    section.freed.push_back(*first + i);
                continue;
            }
            Location location;
            location.at = objects.header() + fieldNumber(row);
            location.generation = quint16(std::min<qint64>(fieldNumber(row.sliced(11)), 0xFFFF));
            section.rows.push_back({ *first + i, location });
        }
        reader = Reader(pdf, rows + count * kRowBytes, &objects.budget());
    }
    if (reader.word() != "trailer")
        return std::nullopt;
    std::optional<Value> trailer = reader.value();
    if (!trailer || trailer->kind != Value::Kind::dictionary)
        return std::nullopt;
    section.trailer = std::move(trailer);
    return section;
}

// The stream of rows whose object is written at `at`; absent when it is none.
std::optional<Section> streamAt(Objects& objects, qsizetype at)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    const std::optional<qint64> number = wholeNumber(reader.word());
    if (!number || *number == 0 || !wholeNumber(reader.word()) || reader.word() != "obj")
        return std::nullopt;
    const std::optional<Value> head = reader.value();
    if (!head || head->kind != Value::Kind::dictionary || reader.word() != "stream")
        return std::nullopt;
    qsizetype data = reader.at();
    while (data < pdf.size() && pdf[data] != '\n' && pdf[data] != '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\n')
        ++data;
    const std::optional<qint64> length = directNumber(objects, *head, "Length");
    qsizetype end = BoundedPDF::indexOf(pdf, "endstream", data, objects.work());
    if (length && *length >= 0 && *length <= pdf.size() - data)
        end = data + qsizetype(*length);
    if (end < 0)
        end = pdf.size();
    const std::optional<qint64> size = directNumber(objects, *head, "Size");
    if (directNumber(objects, *head, "Prev").value_or(0) < 0 || (size && (*size < 0 || *size > kMostRows)))
        return std::nullopt;
    // The widths of a row's three fields, and the runs of rows by their first number and count.
    QList<qint64> widths;
    if (const std::optional<Value> listed = objects.memberValue(*head, "W");
        listed && listed->kind == Value::Kind::list) {
        for (const Value& width : PDFObjects::elements(*listed))
            widths.append(std::clamp<qint64>(PDFCharacters::integerOf(width.text.trimmed()), 0, 8));
    }
    if (widths.size() < 3)
        return std::nullopt;
    QList<std::pair<qint64, qint64>> runs;
    if (const std::optional<Value> index = objects.memberValue(*head, "Index");
        index && index->kind == Value::Kind::list) {
        const QList<Value> numbers = PDFObjects::elements(*index);
        for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
            runs.append({ PDFCharacters::integerOf(numbers[i].text.trimmed()),
                PDFCharacters::integerOf(numbers[i + 1].text.trimmed()) });
        }
    }
    if (runs.isEmpty())
        runs.append({ 0, size.value_or(0) });
    StreamFilters::Decoder decoder(objects.work());
    const StreamFilters::Named filters = StreamLayers::of(objects, *head);
    if (filters.tooMany || !filters.all)
        return std::nullopt;
    StreamFilters::Decoding decoding;
    QByteArrayView rows = pdf.sliced(data, end - data);
    if (!filters.filters.isEmpty()) {
        decoding = decoder.decode(rows, filters, { kMostRows * 24, kMostRows * 24 }, StreamFilters::Keep::data);
        if (decoding.ending == StreamFilters::Ending::workEnded || decoding.ending == StreamFilters::Ending::tooLarge) {
            objects.budget().spend();
            return std::nullopt;
        }
        rows = decoding.data;
    }
    const qint64 rowBytes = widths[0] + widths[1] + widths[2];
    Section section;
    qint64 row = 0;
    for (const auto& [first, count] : std::as_const(runs)) {
        if (first < 0 || count < 0 || count > kMostRows || rowBytes == 0 || (row + count) * rowBytes > rows.size())
            continue;
        for (qint64 i = 0; i < count; ++i, ++row) {
            const auto field = [&](int which, qint64 unwritten) {
                if (widths[which] == 0)
                    return unwritten;
                qint64 value = 0;
                const qsizetype from
                    = qsizetype(row * rowBytes + (which > 0 ? widths[0] : 0) + (which > 1 ? widths[1] : 0));
                for (qsizetype b = 0; b < widths[which]; ++b)
                    value = value << 8 | uchar(rows[from + b]);
                return value;
            };
            const qint64 kind = field(0, 1);
            Location location;
            if (kind == 1) {
                location.at = objects.header() + field(1, 0);
                location.generation = quint16(std::min<qint64>(field(2, 0), 0xFFFF));
            } else if (kind == 2) {
                location.kind = Location::Kind::packed;
                location.stream = field(1, 0);
            } else {
                continue;
            }
            section.rows.push_back({ first + i, location });
        }
        objects.work().spend(count * rowBytes);
    }
    section.trailer = head;
    return section;
}

// Puts a section's row into the rows, as the library merges a newer section over an older: a
// written object of a lower generation stands under one of a higher, and an object packed stands
// under a written one of a generation above 0.
void merge(Objects& objects, qint64 number, const Location& location)
{
    const auto known = objects.locations().constFind(number);
    if (known != objects.locations().cend() && known->kind == Location::Kind::written
        && known->generation > location.generation)
        return;
    objects.locate(number, location);
}

// The catalogue the trailers name, the newest naming one standing.
std::optional<Value> catalogueOf(Objects& objects, const std::vector<Section>& newestFirst)
{
    for (const Section& section : newestFirst) {
        if (!section.trailer)
            continue;
        const std::optional<QByteArrayView> root = objects.written(*section.trailer, "Root");
        const Value value = root ? PDFObjects::valueOf(*root) : Value();
        if (root && value.kind == Value::Kind::reference)
            return value;
    }
    return std::nullopt;
}

// Reads the cross-reference the last "startxref" leads to, each section before it, and puts their
// rows into the objects; false when it is broken.
bool readSections(Objects& objects)
{
    const std::optional<qsizetype> start = lastStart(objects);
    if (!start)
        return false;
    std::vector<Section> sections; // the newest first
    QSet<qsizetype> seen { *start };
    // The newest is a table, or else a stream; those before it a stream, or else a table.
    std::optional<Section> section = tableAt(objects, *start);
    const bool tables = bool(section);
    if (!section)
        section = streamAt(objects, *start);
    while (section && !objects.beyondBounds()) {
        if (const std::optional<qint64> beside = directNumber(objects, *section->trailer, "XRefStm");
            tables && beside && *beside > 0 && objects.header() + *beside < objects.pdf().size()) {
            if (std::optional<Section> stream = streamAt(objects, objects.header() + *beside))
                section->besideRows = std::move(stream->rows);
        }
        const qint64 before = directNumber(objects, *section->trailer, "Prev").value_or(0);
        sections.push_back(std::move(*section));
        section.reset();
        if (before <= 0)
            break;
        const qsizetype at = objects.header() + before;
        if (seen.contains(at) || at >= objects.pdf().size())
            return false;
        seen.insert(at);
        section = streamAt(objects, at);
        if (!section)
            section = tableAt(objects, at);
        if (!section)
            return false;
    }
    if (sections.empty() || objects.beyondBounds())
        return false;
    for (auto at = sections.crbegin(); at != sections.crend(); ++at) {
        for (const auto& [number, location] : at->besideRows)
            merge(objects, number, location);
        for (const auto& [number, location] : at->rows)
            merge(objects, number, location);
        for (const qint64 number : at->freed)
            objects.locate(number, { Location::Kind::written, 0, -1, -1 });
        // The first row of the oldest table that leads somewhere must lead to its own object.
        if (tables && at == sections.crbegin()) {
            std::optional<qint64> lowest;
            for (const auto& [number, location] : at->rows) {
                if (location.kind == Location::Kind::written && location.at > objects.header()
                    && (!lowest || number < *lowest))
                    lowest = number;
            }
            if (lowest) {
                Reader reader(objects.pdf(), objects.locations().value(*lowest).at, &objects.budget());
                if (wholeNumber(reader.word()) != lowest)
                    return false;
            }
        }
    }
    // Rows past the size the newest trailer gives are none.
    if (const std::optional<qint64> size = directNumber(objects, *sections.front().trailer, "Size");
        size && *size > 0 && *size <= kMostRows) {
        QList<qint64> past;
        for (auto at = objects.locations().cbegin(); at != objects.locations().cend(); ++at) {
            if (at.key() >= *size)
                past.append(at.key());
        }
        for (const qint64 number : std::as_const(past))
            objects.locate(number, { Location::Kind::written, 0, -1, -1 });
    }
    objects.setCatalogue(catalogueOf(objects, sections));
    return true;
}

// Whether the catalogue found leads to pages, as the library asks before it takes the objects as
// found: a dictionary of pages with a count above none, or kids.
bool leadsToPages(Objects& objects)
{
    const std::optional<Value> root = objects.catalogue();
    const std::optional<Value> catalogue = root ? objects.resolved(*root) : std::nullopt;
    if (!catalogue || catalogue->kind != Value::Kind::dictionary)
        return false;
    const std::optional<Value> pages = objects.memberValue(*catalogue, "Pages");
    if (!pages || pages->kind != Value::Kind::dictionary)
        return false;
    if (!objects.written(*pages, "Kids"))
        return true;
    const std::optional<Value> count = objects.memberValue(*pages, "Count");
    if (count && PDFCharacters::integerOf(count->text.trimmed()) > 0)
        return true;
    const QList<Value> kids = objects.listed(objects.memberValue(*pages, "Kids").value_or(Value()));
    return std::any_of(
        kids.cbegin(), kids.cend(), [](const Value& kid) { return kid.kind == Value::Kind::dictionary; });
}

// Passes over a literal string, its "(" at `at`: its brackets nest and a backslash escapes the next
// byte. Where it ends.
qsizetype afterString(QByteArrayView pdf, qsizetype at)
{
    int open = 0;
    for (; at < pdf.size(); ++at) {
        const char c = pdf[at];
        if (c == '\\')
            ++at;
        else if (c == '(')
            ++open;
        else if (c == ')' && --open == 0)
            return at + 1;
    }
    return pdf.size();
}

// Reads an object's value written after its "obj" at `at` as the library does while it rebuilds:
// a stream's data passed over by its length written in place, when "endstream" follows it, or else
// to its first "endstream". Where the reading goes on from, and whether the object is a stream of
// rows, whose dictionary is a trailer too.
qsizetype afterObject(Objects& objects, qsizetype at, std::optional<Value>& trailer)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    const std::optional<Value> head = reader.value();
    if (!head)
        return std::max(reader.at(), at + 1);
    Reader keyword = reader;
    if (head->kind != Value::Kind::dictionary || keyword.word() != "stream")
        return reader.at();
    const std::optional<Value> type = objects.memberValue(*head, "Type");
    if (type && type->kind == Value::Kind::name && type->name == "XRef")
        trailer = head;
    qsizetype data = keyword.at();
    while (data < pdf.size() && pdf[data] != '\n' && pdf[data] != '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\r')
        ++data;
    if (data < pdf.size() && pdf[data] == '\n')
        ++data;
    const std::optional<qint64> length = directNumber(objects, *head, "Length");
    if (length && *length >= 0 && *length <= pdf.size() - data) {
        Reader after(pdf, data + qsizetype(*length), &objects.budget());
        if (after.word() == "endstream")
            return after.at();
    }
    const qsizetype end = BoundedPDF::indexOf(pdf, "endstream", data, objects.work());
    return end < 0 ? pdf.size() : end + 9;
}

// Reads the file once from its header for every "12 0 obj", as the library rebuilds its rows: each
// object's own text passed over, and its strings, the trailers noted as they come.
std::vector<Value> scanWritten(Objects& objects)
{
    const QByteArrayView pdf = objects.pdf();
    std::vector<Value> trailers;
    std::vector<std::pair<qint64, qsizetype>> numbers; // the words just before, when numbers
    qsizetype at = objects.header();
    qsizetype charged = at;
    while (at < pdf.size() && !objects.beyondBounds()) {
        if (at - charged > 4096) {
            objects.budget().charge(at - charged);
            charged = at;
        }
        const char c = pdf[at];
        if (isWhite(c)) {
            ++at;
            continue;
        }
        if (c == '%') {
            while (at < pdf.size() && pdf[at] != '\n' && pdf[at] != '\r')
                ++at;
            continue;
        }
        if (isRegular(c)) {
            const qsizetype from = at;
            while (at < pdf.size() && isRegular(pdf[at]))
                ++at;
            const QByteArrayView word = pdf.sliced(from, at - from);
            if (const std::optional<qint64> number = wholeNumber(word)) {
                numbers.push_back({ *number, from });
                if (numbers.size() > 2)
                    numbers.erase(numbers.begin());
                continue;
            }
            objects.budget().charge(at - charged);
            charged = at;
            if (word == "obj" && numbers.size() == 2) {
                std::optional<Value> trailer;
                const qint64 number = numbers[0].first;
                Location location { Location::Kind::written, quint16(std::min<qint64>(numbers[1].first, 0xFFFF)),
                    numbers[0].second, -1 };
                at = afterObject(objects, at, trailer);
                charged = at;
                if (trailer)
                    trailers.push_back(*trailer);
                merge(objects, number, location);
            } else if (word == "trailer") {
                Reader reader(pdf, at, &objects.budget());
                const std::optional<Value> dictionary = reader.value();
                if (dictionary && dictionary->kind == Value::Kind::dictionary)
                    trailers.push_back(*dictionary);
                at = std::max(reader.at(), at);
                charged = at;
            }
        } else if (c == '(') {
            at = afterString(pdf, at);
        } else if (c == '<' && at + 1 < pdf.size() && pdf[at + 1] != '<') {
            const qsizetype end = pdf.indexOf('>', at);
            at = end < 0 ? pdf.size() : end + 1;
        } else if (c == '/') {
            ++at;
            while (at < pdf.size() && isRegular(pdf[at]))
                ++at;
        } else {
            at += (c == '<' || c == '>') && at + 1 < pdf.size() && pdf[at + 1] == c ? 2 : 1;
        }
        numbers.clear();
    }
    objects.budget().charge(std::max<qsizetype>(at, charged) - charged);
    return trailers;
}

// Unpacks every object stream of a file read from its start, each found object it holds found
// there but where a written one of a generation above 0 stands. One whose dictionary refers to an
// object not found yet, itself or through what it refers to (its filters, their parameters, its
// length, its type), waits until the others are unpacked, so that every object packed is found
// wherever it is packed; once none is unpacked in a round, the rest are unpacked with what they
// refer to that is not found taken as absent.
class PackedObjects {
public:
    explicit PackedObjects(Objects& objects)
        : m_objects(objects)
    {
    }

    void unpackAll()
    {
        std::vector<qsizetype> waiting(m_objects.streams().size());
        for (size_t i = 0; i < waiting.size(); ++i)
            waiting[i] = qsizetype(i);
        bool last = false;
        while (!waiting.empty() && !m_objects.beyondBounds()) {
            std::vector<qsizetype> still;
            for (const qsizetype index : waiting) {
                if (m_objects.beyondBounds())
                    return;
                if (!unpacked(index, last))
                    still.push_back(index);
            }
            if (still.size() == waiting.size())
                last = true;
            waiting = std::move(still);
        }
    }

private:
    // Unpacks the stream at `index` when it is an object stream; false when it must wait for an
    // object not found yet (and `last` is false).
    bool unpacked(qsizetype index, bool last)
    {
        const PDFObjects::Stream stream = m_objects.streams()[size_t(index)];
        const Value head = m_objects.dictionary(stream);
        // A stream whose type is found, and is another, is no object stream whatever else its
        // dictionary refers to; one whose type is not found yet may be one.
        const std::optional<Value> type = m_objects.memberValue(head, "Type");
        const bool objectStream = type && type->kind == Value::Kind::name && type->name == "ObjStm";
        if (type && !objectStream)
            return true;
        if (!last && refersToUnfound(head))
            return false;
        if (!objectStream || !m_objects.unpack(index))
            return true;
        for (const qint64 number : m_objects.packedIn(index)) {
            const auto known = m_objects.locations().constFind(number);
            const bool found = known != m_objects.locations().cend();
            if (found && known->kind == Location::Kind::written && known->generation > 0)
                continue;
            forgetWhatLeadsTo(number, found);
            m_objects.locate(number, { Location::Kind::packed, 0, 0, stream.number });
        }
        return true;
    }

    // Whether a value refers to an object not found yet, itself or through what it holds or refers
    // to, however far. Each object it leads to is read once: what is learnt of it stands for every
    // value that leads to it after, until an object stream unpacked finds an object that was not
    // found or replaces one that was read.
    bool refersToUnfound(const Value& value)
    {
        const QList<qint64> referred = Reader(value.text, 0, &m_objects.budget()).everyReference();
        // The objects not read before that the value leads to, each read once, with the objects it
        // refers to.
        QHash<qint64, QList<qint64>> read;
        std::vector<qint64> toRead(referred.cbegin(), referred.cend());
        while (!toRead.empty() && !m_objects.beyondBounds()) {
            const qint64 number = toRead.back();
            toRead.pop_back();
            if (read.contains(number) || m_leadingToFound.contains(number) || m_leadingToUnfound.contains(number))
                continue;
            const std::optional<QByteArrayView> object = m_objects.text(number);
            if (!object) {
                m_leadingToUnfound.insert(number);
                continue;
            }
            const QList<qint64> ahead = Reader(*object, 0, &m_objects.budget()).everyReference();
            toRead.insert(toRead.end(), ahead.cbegin(), ahead.cend());
            read.insert(number, ahead);
        }
        // Nothing is learnt from a walk the budget cut short.
        if (m_objects.beyondBounds())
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

    // Forgets what was learnt of what leads to the object `number`, now that an object stream has
    // found it (`replaced`: found it again, in place of the one found before).
    void forgetWhatLeadsTo(qint64 number, bool replaced)
    {
        // Objects that led to it as one not found may lead only to objects found now; any object
        // read may have led to the one replaced.
        if (replaced && m_leadingToFound.contains(number)) {
            m_leadingToFound.clear();
            m_leadingToUnfound.clear();
        } else if (m_leadingToUnfound.contains(number)) {
            m_leadingToUnfound.clear();
        }
    }

    Objects& m_objects;
    // The objects refersToUnfound() has read: those that lead only to objects found, and those that
    // lead to one not found yet (an object not found leads to itself).
    QSet<qint64> m_leadingToFound;
    QSet<qint64> m_leadingToUnfound;
};

} // namespace

void find(Objects& objects)
{
    if (readSections(objects) && !objects.beyondBounds() && leadsToPages(objects)) {
        objects.findStreams();
        // Every object stream is measured within the bounds of what they may inflate to, whether or
        // not a row names an object in it.
        for (qsizetype index = 0; index < qsizetype(objects.streams().size()) && !objects.beyondBounds(); ++index)
            objects.unpack(index);
        return;
    }
    if (objects.beyondBounds())
        return;
    objects.forgetLocations();
    const std::vector<Value> trailers = scanWritten(objects);
    objects.findStreams();
    PackedObjects(objects).unpackAll();
    for (auto trailer = trailers.crbegin(); trailer != trailers.crend(); ++trailer) {
        const std::optional<QByteArrayView> root = objects.written(*trailer, "Root");
        const Value value = root ? PDFObjects::valueOf(*root) : Value();
        if (root && value.kind == Value::Kind::reference) {
            objects.setCatalogue(value);
            return;
        }
    }
}

} // namespace CrossReference
